#pragma once

#include "ui/library/LibraryCardState.h"

#include <QString>

// The file card's playing time and the lossless trim card: two sliders for
// the range, its length and the save button. The range is always the one
// loaded for the entry shown: while another entry's length loads, the card
// shows its loading note and nothing can be saved, so no file is ever cut
// with a range meant for another.
class TrimCardState : public LibraryCardState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("part of the library window's state")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString note READ note NOTIFY changed)
  Q_PROPERTY(bool hasRange READ hasRange NOTIFY changed)
  Q_PROPERTY(double duration READ duration NOTIFY changed)
  Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
  Q_PROPERTY(double start READ start NOTIFY changed)
  Q_PROPERTY(double end READ end NOTIFY changed)
  Q_PROPERTY(double startMaximum READ startMaximum NOTIFY changed)
  Q_PROPERTY(double endMinimum READ endMinimum NOTIFY changed)
  Q_PROPERTY(QString startText READ startText NOTIFY changed)
  Q_PROPERTY(QString endText READ endText NOTIFY changed)
  Q_PROPERTY(QString lengthText READ lengthText NOTIFY changed)
  Q_PROPERTY(bool isTrimming READ isTrimming NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(QString saveText READ saveText NOTIFY changed)

 public:
  // The shortest range the card lets the user save, in seconds.
  static constexpr double minimumLength = 0.3;
  // A file at most this long shows the note instead of the sliders.
  static constexpr double shortestTrimmable = 0.5;

  explicit TrimCardState(LibraryCardContext context, QObject* parent = nullptr);

  QString title() const;
  QString note() const;
  // The shown entry's length is known and long enough to trim.
  bool hasRange() const;
  // Of the shown entry; 0 until known, and for pictures.
  double duration() const;
  // Empty while the length is unknown.
  QString durationText() const;
  double start() const { return start_; }
  double end() const { return end_; }
  double startMaximum() const;
  double endMinimum() const;
  QString startText() const;
  QString endText() const;
  QString lengthText() const;
  bool isTrimming() const { return isTrimming_; }
  bool canSave() const;
  QString saveText() const;

  // The sliders: each is held within its range as it stands now.
  Q_INVOKABLE void setStart(double seconds);
  Q_INVOKABLE void setEnd(double seconds);
  // Saves the range of the shown entry as a new file beside it.
  Q_INVOKABLE void save();

 protected:
  void load() override;

 private:
  // The entry the length and range were loaded for; empty for none.
  QString rangeFor_;
  double duration_ = 0;
  double start_ = 0;
  double end_ = 0;
  bool isTrimming_ = false;
};
