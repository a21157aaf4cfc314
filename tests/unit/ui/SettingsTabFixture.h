#pragma once

// One tab of the settings window, loaded alone in a plain window on the
// offscreen platform with the model over fakes and a temporary settings
// file, given the window's bridge to the model as its `vm`. Pickers are
// driven through their pop-up list, like a user's.
#include "ViewFixture.h"

#include "core/SettingsStore.h"
#include "ui/ViewModelBridge.h"

#include <QQuickWindow>

#include <memory>

class SettingsTabFixture : public ViewFixture {
 protected:
  void TearDown() override {
    ViewFixture::TearDown();
    bridge.reset();
  }

  void loadTab(const QString& file) {
    bridge = std::make_unique<ViewModelBridge>(*model, [] {});
    load(file, {{QStringLiteral("vm"), QVariant::fromValue<QObject*>(bridge.get())}});
  }

  // What a later launch finds in the settings file.
  SettingsStore stored() const { return SettingsStore(settingsFile()); }

  // Anything in the window, pop-ups included.
  QQuickItem* anywhere(const QString& objectName) const {
    QList<QQuickItem*> found;
    collectAll(view->contentItem(), [&](QQuickItem* candidate) { return candidate->objectName() == objectName; },
               found);
    return found.isEmpty() ? nullptr : found.first();
  }

  // Opens the picker's list and clicks the option with that text.
  void pick(const char* pickerName, const QString& option) {
    QQuickItem* picker = item(pickerName);
    ASSERT_NE(picker, nullptr) << pickerName;
    click(picker);
    settle();
    QList<QQuickItem*> delegates;
    collectAll(view->contentItem(),
               [&](QQuickItem* candidate) {
                 return candidate->inherits("QQuickItemDelegate") && candidate->isVisible() &&
                        candidate->property("text").toString() == option;
               },
               delegates);
    ASSERT_EQ(delegates.size(), 1) << option.toStdString();
    click(delegates.first());
    settle();
  }
  // The options of a picker and the one it shows; -1 for none.
  static QStringList options(QQuickItem* picker) { return picker->property("options").toStringList(); }
  static int shownIndex(QQuickItem* picker) { return picker->property("currentIndex").toInt(); }
  static QString shownText(QQuickItem* picker) { return picker->property("displayText").toString(); }

  // Clicks the slider where its handle stands for `position` (0 ... 1).
  void clickSlider(const char* sliderName, double position) {
    QQuickItem* slider = item(sliderName);
    ASSERT_NE(slider, nullptr) << sliderName;
    const double handle = slider->property("handle").value<QQuickItem*>()->width();
    const double track = slider->property("availableWidth").toDouble() - handle;
    const QPointF at(slider->property("leftPadding").toDouble() + handle / 2 + position * track, slider->height() / 2);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, slider->mapToScene(at).toPoint());
    settle();
  }

  std::unique_ptr<ViewModelBridge> bridge;

 private:
  template <typename Match>
  static void collectAll(QQuickItem* parent, const Match& match, QList<QQuickItem*>& found) {
    if (!parent) return;
    for (QQuickItem* child : parent->childItems()) {
      if (match(child)) found.append(child);
      collectAll(child, match, found);
    }
  }
};
