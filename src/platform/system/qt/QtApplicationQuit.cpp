#include "platform/system/qt/QtApplicationQuit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {
// A button shows '&' as a shortcut marker unless it is doubled.
QString buttonText(const QString& text) { return QString(text).replace(u'&', QStringLiteral("&&")); }
}  // namespace

bool QtApplicationQuit::confirm(const Question& question) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QMessageBox box(QMessageBox::Warning, question.title, question.message);
  box.setInformativeText(question.informativeText);
  QPushButton* confirmButton = box.addButton(buttonText(question.confirmButton), QMessageBox::AcceptRole);
  box.addButton(buttonText(question.cancelButton), QMessageBox::RejectRole);
  box.setDefaultButton(confirmButton);
  // The question must be seen even when another program is in front.
  box.show();
  box.raise();
  box.activateWindow();
  box.exec();
  return box.clickedButton() == confirmButton;
}

void QtApplicationQuit::terminate() { QCoreApplication::quit(); }

// The emergency exit comes while other threads still run (the engine's
// queues, the sound server's): std::exit would destroy the program's static
// objects under them. What the user needs is saved by now (the recording
// finished, settings written through), so only the standard streams are
// flushed before the process ends.
void QtApplicationQuit::exitProcess(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}
