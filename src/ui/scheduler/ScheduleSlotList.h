#pragma once

#include "core/ScheduleSlot.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class AppViewModel;

// The rows of the scheduler window: the model's timetable, one row per
// slot in list order, with the look of its state. Every edit is written
// through the model's timetable at once, which saves it and arms the
// schedule when a slot was newly switched on. Rows change one by one as
// the timetable does, so a row being edited keeps its place and its
// focus. Main thread only.
class ScheduleSlotList : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the scheduler window's state makes it")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    titleRole = Qt::UserRole + 1,
    startHourRole,
    startMinuteRole,
    endHourRole,
    endMinuteRole,
    micModeRole,  // index into allCases(ScheduleMicMode)
    isEnabledRole,
    badgeTextRole,
    badgeTextColourRole,
    badgeFillRole,
    badgePixelSizeRole,
    badgeBoldRole,
    badgeSideMarginRole,
    badgeWidthRole,
    panelFillRole,
    panelOutlineRole,
  };

  explicit ScheduleSlotList(QObject* parent = nullptr);

  // Follows `model`'s timetable and what the rows' states read of it.
  void setModel(AppViewModel* model);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return static_cast<int>(shown_.size()); }

  Q_INVOKABLE void setTitle(int row, const QString& title);
  Q_INVOKABLE void setStartHour(int row, int hour);
  Q_INVOKABLE void setStartMinute(int row, int minute);
  Q_INVOKABLE void setEndHour(int row, int hour);
  Q_INVOKABLE void setEndMinute(int row, int minute);
  Q_INVOKABLE void setMicMode(int row, int index);
  Q_INVOKABLE void setSlotEnabled(int row, bool enabled);
  Q_INVOKABLE void remove(int row);

 signals:
  void countChanged();

 private:
  void followTimetable();
  void refreshStates();
  void followDate();
  bool isRecordingNow(const ScheduleSlot& slot) const;
  void edit(int row, const std::function<void(ScheduleSlot&)>& change);

  QPointer<AppViewModel> model_;
  std::vector<ScheduleSlot> shown_;
  QString todayKey_;
};
