#pragma once

#include "ui/ModelViewState.h"
#include "ui/scheduler/ScheduleSlotList.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the scheduler window shows of the model: the clock and the master
// switch, the warning while the switch is off, the timetable generator's
// settings, the slot rows (ScheduleSlotList) and the footer's status line;
// and the schedule's operations. Every text is in the interface language.
// Holds no state of its own and listens only to what it shows. Main thread
// only.
class SchedulerWindowState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(ScheduleSlotList* slotList READ slotList CONSTANT)

  // Header and warning.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString clockTag READ clockTag NOTIFY ticked)
  Q_PROPERTY(bool isArmed READ isArmed NOTIFY changed)
  Q_PROPERTY(QString switchStateText READ switchStateText NOTIFY changed)
  Q_PROPERTY(bool showsOffWarning READ showsOffWarning NOTIFY changed)
  Q_PROPERTY(QString offWarningText READ offWarningText NOTIFY changed)
  Q_PROPERTY(QString turnOnText READ turnOnText NOTIFY changed)

  // Timetable generator.
  Q_PROPERTY(QString generatorHeading READ generatorHeading NOTIFY changed)
  Q_PROPERTY(QString skipLunchText READ skipLunchText NOTIFY changed)
  Q_PROPERTY(bool skipLunch READ skipLunch WRITE setSkipLunch NOTIFY changed)
  Q_PROPERTY(QString startLabel READ startLabel NOTIFY changed)
  Q_PROPERTY(QStringList startHourTexts READ startHourTexts NOTIFY changed)
  Q_PROPERTY(int startHour READ startHour WRITE setStartHour NOTIFY changed)
  Q_PROPERTY(QStringList startMinuteTexts READ startMinuteTexts NOTIFY changed)
  Q_PROPERTY(int startMinuteIndex READ startMinuteIndex WRITE setStartMinuteIndex NOTIFY changed)
  Q_PROPERTY(QString lengthLabel READ lengthLabel NOTIFY changed)
  Q_PROPERTY(int classMinutes READ classMinutes WRITE setClassMinutes NOTIFY changed)
  Q_PROPERTY(QString classMinutesText READ classMinutesText NOTIFY changed)
  Q_PROPERTY(QString breakLabel READ breakLabel NOTIFY changed)
  Q_PROPERTY(int breakMinutes READ breakMinutes WRITE setBreakMinutes NOTIFY changed)
  Q_PROPERTY(QString breakMinutesText READ breakMinutesText NOTIFY changed)
  Q_PROPERTY(QString countLabel READ countLabel NOTIFY changed)
  Q_PROPERTY(int slotCount READ slotCount WRITE setSlotCount NOTIFY changed)
  Q_PROPERTY(QString slotCountText READ slotCountText NOTIFY changed)
  Q_PROPERTY(QString autoFillText READ autoFillText NOTIFY changed)

  // Slot list.
  Q_PROPERTY(QString countHeading READ countHeading NOTIFY changed)
  Q_PROPERTY(QString resetText READ resetText NOTIFY changed)
  Q_PROPERTY(QString addText READ addText NOTIFY changed)
  Q_PROPERTY(QString titlePlaceholder READ titlePlaceholder NOTIFY changed)
  Q_PROPERTY(QStringList micModeTitles READ micModeTitles NOTIFY changed)
  Q_PROPERTY(QString deleteHelp READ deleteHelp NOTIFY changed)

  // Footer.
  Q_PROPERTY(QString footerStatus READ footerStatus NOTIFY ticked)
  Q_PROPERTY(QString sleepNote READ sleepNote NOTIFY changed)
  Q_PROPERTY(QString openFolderText READ openFolderText NOTIFY changed)

 public:
  explicit SchedulerWindowState(QObject* parent = nullptr);

  ScheduleSlotList* slotList() const { return slotList_; }

  QString title() const;
  QString subtitle() const;
  // "Now " and the time of the model's last clock tick.
  QString clockTag() const;
  bool isArmed() const;
  QString switchStateText() const;
  // The switch is off while some slot is switched on.
  bool showsOffWarning() const;
  QString offWarningText() const;
  QString turnOnText() const;

  QString generatorHeading() const;
  QString skipLunchText() const;
  bool skipLunch() const;
  void setSkipLunch(bool value);
  QString startLabel() const;
  QStringList startHourTexts() const;
  int startHour() const;
  void setStartHour(int value);
  // The minute is one of a few choices; -1 for any other.
  QStringList startMinuteTexts() const;
  int startMinuteIndex() const;
  void setStartMinuteIndex(int index);
  QString lengthLabel() const;
  int classMinutes() const;
  void setClassMinutes(int value);
  QString classMinutesText() const;
  QString breakLabel() const;
  int breakMinutes() const;
  void setBreakMinutes(int value);
  QString breakMinutesText() const;
  QString countLabel() const;
  int slotCount() const;
  void setSlotCount(int value);
  QString slotCountText() const;
  QString autoFillText() const;

  QString countHeading() const;
  QString resetText() const;
  QString addText() const;
  QString titlePlaceholder() const;
  QStringList micModeTitles() const;
  QString deleteHelp() const;

  // While armed the model's status line (or a word that it is coming),
  // else how to arm.
  QString footerStatus() const;
  QString sleepNote() const;
  QString openFolderText() const;

  Q_INVOKABLE void setArmed(bool armed);
  // Replaces the whole timetable by the generator's, without asking.
  Q_INVOKABLE void autoFill();
  Q_INVOKABLE void addSlot();
  Q_INVOKABLE void resetTodaysMarks();
  Q_INVOKABLE void openSaveFolder();

 signals:
  // Every second: the clock and the status line.
  void ticked();

 protected:
  void followModel(AppViewModel& model) override;
  void leaveModel(AppViewModel& model) override;

 private:
  ScheduleSlotList* slotList_;
};
