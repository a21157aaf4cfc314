#include "X264ThreadNames.h"

#include <QFile>

#include <map>
#include <sstream>
#include <vector>

std::optional<X264Threads> x264ThreadsInOptions(const std::string& text) {
  const size_t options = text.find("options: ", text.find("x264 - core"));
  if (options == std::string::npos) return std::nullopt;
  std::map<std::string, int> values;
  std::istringstream words(text.substr(options + 9, text.find('\0', options) - options - 9));
  std::string word;
  while (words >> word) {
    const size_t equals = word.find('=');
    if (equals != std::string::npos) values[word.substr(0, equals)] = std::atoi(word.c_str() + equals + 1);
  }
  if (!values.count("threads")) return std::nullopt;
  return X264Threads{values["threads"], values["lookahead_threads"]};
}

std::optional<X264Threads> x264ThreadsIn(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The options come with the first picture, near the start of the file.
  const QByteArray start = file.read(4 << 20);
  return x264ThreadsInOptions(std::string(start.constData(), static_cast<size_t>(start.size())));
}

void nameX264Threads(ThreadSnapshot& snapshot, const X264Threads& threads) {
  std::vector<std::string> names;
  if (threads.frameThreads > 1) names.insert(names.end(), threads.frameThreads, x264FrameThreadName);
  if (threads.lookaheadThreads > 1) names.insert(names.end(), threads.lookaheadThreads, x264LookaheadHelperName);
  // A row of ids one after the other, by id as the map is ordered.
  std::vector<std::pair<long, ThreadSnapshot::Thread*>> row;
  const auto nameRow = [&] {
    if (names.empty() || (row.size() != names.size() && row.size() != names.size() + 1)) return;
    for (size_t i = 0; i < row.size(); ++i) row[i].second->name = i < names.size() ? names[i] : x264LookaheadName;
  };
  for (auto& [key, thread] : snapshot.threads) {
    if (thread.name != x264EncoderThreadName) continue;
    if (!row.empty() && key.first != row.back().first + 1) {
      nameRow();
      row.clear();
    }
    row.emplace_back(key.first, &thread);
  }
  nameRow();
}
