#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Modal panels that let the user pick one folder or one file.
class FileChooser {
 public:
  struct Panel {
    QString prompt;       // the accepting button's text
    QString message;      // what the user is asked to choose
    QString startFolder;  // empty: wherever the panel opens by default
  };

  virtual ~FileChooser() = default;

  // The chosen folder; none when the user cancels. New folders may be made.
  virtual std::optional<QString> chooseFolder(const Panel& panel) = 0;
  // One existing file whose extension is one of `extensions` (lower case, no
  // dot; any letter case matches); none when the user cancels.
  virtual std::optional<QString> chooseFile(const Panel& panel, const QStringList& extensions) = 0;
};
