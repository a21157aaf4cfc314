#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Starts another program that lives on by itself: in a session of its own,
// and with the termination and interrupt signals unblocked and at their
// default action. This program blocks both in every thread to read them on
// its main loop, and a child would otherwise inherit the mask and could not
// be ended by them. Every program the application starts itself goes
// through here.
namespace DetachedProcess {

// The child's process id, or none when it could not be started. The child is
// reaped when it ends.
std::optional<qint64> start(const QString& program, const QStringList& arguments = {});

}  // namespace DetachedProcess
