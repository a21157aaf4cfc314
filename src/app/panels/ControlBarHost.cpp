#include "app/panels/ControlBarHost.h"

#include "app/panels/FloatingPanel.h"
#include "app/panels/PanelScreens.h"
#include "core/MainQueue.h"
#include "model/AppViewModel.h"
#include "model/session/SessionModel.h"

#include <QQuickItem>

ControlBarHost::ControlBarHost(AppViewModel& model, PanelEnvironment environment, QUrl barSource, QObject* parent)
    : QObject(parent), model_(model), environment_(environment), barSource_(std::move(barSource)) {}

ControlBarHost::~ControlBarHost() = default;

void ControlBarHost::setupControlBarPanel() {
  const QRectF visible = PanelScreens::mainVisibleFrame(environment_.screens);
  panel_ = std::make_unique<FloatingPanel>(environment_.engine, environment_.compositing, environment_.stack,
                                              QRectF(visible.center(), QSizeF(1, 1)), true);
  panel_->setContent(barSource_, {{QStringLiteral("vm"), QVariant::fromValue<QObject*>(&model_)}});
  panel_->setFrame(placement_.creationFrame(panel_->fittingSize(), visible));
  panel_->orderFrontRegardless();
  connect(panel_.get(), &FloatingPanel::moved, this, [this] { placement_.panelMoved(panel_->frame()); });
  // The bar's layouts settle over several turns (a drawer's rows, a longer
  // text after a language switch): follow the size the content asks for
  // whenever it changes, not only when the model asks for a fit.
  if (QQuickItem* bar = panel_->rootObject()) {
    connect(bar, &QQuickItem::implicitWidthChanged, this, [this] { resizeControlBarToFit(); });
    connect(bar, &QQuickItem::implicitHeightChanged, this, [this] { resizeControlBarToFit(); });
  }
}

void ControlBarHost::resizeControlBarToFit(int attempt) {
  if (!panel_) return;
  // The layout asked for now, measured on a later turn when the content has
  // taken it.
  const bool collapsed = model_.session().isRecordingBarCollapsed();
  MainQueue::post(this, [this, collapsed, attempt] { fitNow(collapsed, attempt); });
}

void ControlBarHost::fitNow(bool collapsed, int attempt) {
  if (!panel_ || !panel_->rootObject()) return;
  const QSizeF fitting = panel_->fittingSize();
  if (ControlBarPlacement::needsRetry(collapsed, fitting.width(), attempt)) {
    resizeControlBarToFit(attempt + 1);
    return;
  }
  const QRectF current = panel_->frame();
  const QRectF visible = PanelScreens::visibleFrameHolding(environment_.screens, current);
  panel_->setFrame(placement_.fit(collapsed, fitting, current, visible));
}

void ControlBarHost::orderFrontRegardless() {
  if (panel_) panel_->orderFrontRegardless();
}

void ControlBarHost::orderOut() {
  if (panel_) panel_->orderOut();
}
