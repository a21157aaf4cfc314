/*
 * Runs Qt's widget file dialog modally to pick a folder or an existing file, and returns nothing
 * when there is no QApplication, when the dialog is cancelled or when nothing was chosen. Both
 * choosers set the dialog up through describe and read its single result through onlyChoice. The
 * file chooser also filters by extension inside the dialog and then checks the returned suffix
 * again.
 */
#include "platform/system/qt/WidgetsFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// qobject_cast gives null under a plain QCoreApplication or QGuiApplication, where no widget
// dialog can be shown.
bool widgetsAvailable() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void describe(QFileDialog& dialog, const FileChooser::Panel& panel) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowTitle(panel.message);
  dialog.setLabelText(QFileDialog::Accept, panel.prompt);
  if (!panel.startFolder.isEmpty()) dialog.setDirectory(panel.startFolder);
}

std::optional<QString> onlyChoice(QFileDialog& dialog) {
  // exec blocks in the dialog's own event loop until it closes.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return chosen.first();
}

// Both letter cases: Qt's dialog matches name filters case-sensitively here.
QString nameFilterFor(const QStringList& extensions) {
  QStringList patterns;
  // For {"mp4"} this gives "*.mp4 *.MP4", so a mixed-case "clip.Mp4" is still hidden from the
  // list.
  for (const QString& extension : extensions) patterns << "*." + extension.toLower() << "*." + extension.toUpper();
  return patterns.join(u' ');
}

}  // namespace

std::optional<QString> WidgetsFileChooser::chooseFolder(const Panel& panel) {
  if (!widgetsAvailable()) return std::nullopt;
  QFileDialog dialog;
  describe(dialog, panel);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return onlyChoice(dialog);
}

std::optional<QString> WidgetsFileChooser::chooseFile(const Panel& panel, const QStringList& extensions) {
  if (!widgetsAvailable()) return std::nullopt;
  QFileDialog dialog;
  describe(dialog, panel);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(nameFilterFor(extensions));
  const auto chosen = onlyChoice(dialog);
  // A name typed into the dialog is not held to the filter.
  if (!chosen || !extensions.contains(QFileInfo(*chosen).suffix().toLower())) return std::nullopt;
  // Reached only when the lower-cased suffix is in `extensions`, so extensions must be listed in
  // lower case to ever match. For {"mp4"}, "clip.MP4" passes and "clip" with no suffix does not.
  return chosen;
}
