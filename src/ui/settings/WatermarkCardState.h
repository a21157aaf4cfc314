#pragma once

#include "ui/ModelViewState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AppViewModel;

// What the watermark card shows of the model's watermark: the switch, the
// text, the logo with a warning when its file cannot be drawn, the corner and
// the opacity. Every edit writes the whole watermark through the model, which
// stores it and hands it to the engine. Main thread only.
class WatermarkCardState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  // The card's fixed texts in the current language, by name.
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY languageChanged)
  Q_PROPERTY(bool enabled READ enabled NOTIFY watermarkChanged)
  Q_PROPERTY(QString enabledText READ enabledText NOTIFY watermarkChanged)
  Q_PROPERTY(QString text READ text NOTIFY watermarkChanged)
  Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY watermarkChanged)
  // The logo's file name, or that there is none.
  Q_PROPERTY(QString logoText READ logoText NOTIFY watermarkChanged)
  // Why the chosen logo cannot be drawn; empty when it can (or none is chosen).
  Q_PROPERTY(QString logoProblem READ logoProblem NOTIFY watermarkChanged)
  Q_PROPERTY(QStringList cornerOptions READ cornerOptions NOTIFY languageChanged)
  Q_PROPERTY(int cornerIndex READ cornerIndex NOTIFY watermarkChanged)
  Q_PROPERTY(double opacity READ opacity NOTIFY watermarkChanged)
  Q_PROPERTY(QString opacityText READ opacityText NOTIFY watermarkChanged)
  Q_PROPERTY(double lowestOpacity READ lowestOpacity CONSTANT)

 public:
  explicit WatermarkCardState(QObject* parent = nullptr);

  QVariantMap texts() const;
  bool enabled() const;
  QString enabledText() const;
  QString text() const;
  bool hasLogo() const;
  QString logoText() const;
  QString logoProblem() const;
  QStringList cornerOptions() const;
  int cornerIndex() const;
  double opacity() const;
  QString opacityText() const;
  double lowestOpacity() const;

  Q_INVOKABLE void setEnabled(bool enabled);
  Q_INVOKABLE void setText(const QString& text);
  // The model's file panel; a chosen logo also switches the watermark on.
  Q_INVOKABLE void chooseLogo();
  Q_INVOKABLE void clearLogo();
  Q_INVOKABLE void chooseCorner(int index);
  // Kept within the slider's range.
  Q_INVOKABLE void setOpacity(double opacity);
  // Looks at the logo's file again: it may have gone while the card was away.
  Q_INVOKABLE void recheckLogo();

 signals:
  void languageChanged();
  void watermarkChanged();

 protected:
  void followModel(AppViewModel& model) override;
};
