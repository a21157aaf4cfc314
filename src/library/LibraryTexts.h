#pragma once

#include <QDateTime>
#include <QString>

// The texts the library shows of a media file, the same in every language.

// A playing time as the library shows it: "mm:ss" below an hour, else
// "h:mm:ss", to the nearest second (halves away from zero), never below
// "00:00".
QString formatDuration(double seconds);

// A file size in binary units: "1.00 GB" from 1024 MB on, "1.0 MB" from one
// megabyte on, else whole kilobytes, never less than "1 KB"; always with a
// decimal point, whatever the user's locale.
QString formatFileSize(qint64 bytes);

// "yyyy-MM-dd HH:mm" in local time, 24-hour clock.
QString formatModifiedDate(const QDateTime& date);
