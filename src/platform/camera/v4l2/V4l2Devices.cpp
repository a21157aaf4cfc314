/*
 * Lists camera nodes by scanning a folder for video<N> entries, ordering them by N and keeping
 * those whose VIDIOC_QUERYCAP answer says the node itself captures video. The card name from that
 * answer becomes the device name.
 */
#include "platform/camera/v4l2/V4l2Devices.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

// N of a node named video<N>.
std::optional<int> nodeNumber(const std::string& name) {
  constexpr std::string_view prefix = "video";
  // At least one character must follow the prefix: "video" alone and "vbi0" give none.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  int number = 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, number);
  // All the rest must be the number: "video12" gives 12, while "video1a" gives none.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

std::optional<v4l2_capability> capabilityOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // A node that cannot be opened, or that does not answer the query, is left out of the list.
  if (fd < 0) return std::nullopt;
  v4l2_capability capability{};
  const bool answered = ::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
  ::close(fd);
  if (!answered) return std::nullopt;
  return capability;
}

std::string cardName(const v4l2_capability& capability) {
  const auto* card = reinterpret_cast<const char*>(capability.card);
  // card is a fixed-size array that need not end in a null byte, so its size bounds the length.
  return std::string(card, strnlen(card, sizeof capability.card));
}

}  // namespace

namespace V4l2Devices {

bool isCaptureNode(const v4l2_capability& capability) {
  // device_caps is valid only when V4L2_CAP_DEVICE_CAPS is set; otherwise the whole device's
  // capabilities stand in for it.
  const uint32_t nodeCaps =
      (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
  return (nodeCaps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

std::vector<CameraDevice> captureDevices(const std::string& folder) {
  std::vector<std::pair<int, std::string>> nodes;
  std::error_code error;
  // With the error_code overload, a missing folder yields no devices instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (const auto number = nodeNumber(entry.path().filename().string())) nodes.emplace_back(*number, entry.path());
  }
  // Pairs sort by number first, so video2 comes before video10.
  std::sort(nodes.begin(), nodes.end());

  std::vector<CameraDevice> devices;
  for (const auto& [number, path] : nodes) {
    const auto capability = capabilityOf(path);
    if (capability && isCaptureNode(*capability)) devices.push_back({path, cardName(*capability)});
  }
  return devices;
}

}  // namespace V4l2Devices
