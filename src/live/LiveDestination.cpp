/*
 * Builds, writes and reads the fixed pair of live destinations. Each slot's position in
 * liveDestinationSlots decides which JSON field names hold that destination and which platform it
 * starts on.
 */
#include "live/LiveDestination.h"

#include "core/JsonDecoding.h"
#include "core/StringEnum.h"

LiveDestinations defaultLiveDestinations() {
  LiveDestinations destinations;
  for (size_t index = 0; index < destinations.size(); ++index) {
    const StreamingPlatform platform = liveDestinationSlots[index].defaultPlatform;
    // The stream key starts empty, so a default destination carries no key.
    destinations[index] = {platform, defaultServerURL(platform), {}};
  }
  return destinations;
}

void writeLiveDestinations(const LiveDestinations& destinations, QJsonObject& object) {
  for (size_t index = 0; index < destinations.size(); ++index) {
    const LiveDestinationSlot& slot = liveDestinationSlots[index];
    // The fields go straight into the caller's object, beside its other settings, and the platform
    // is stored by its raw value.
    object.insert(slot.platformField, rawValue(destinations[index].platform));
    object.insert(slot.serverURLField, destinations[index].serverURL);
    object.insert(slot.streamKeyField, destinations[index].streamKey);
  }
}

std::optional<LiveDestinations> readLiveDestinations(const QJsonObject& object) {
  using namespace JsonDecoding;
  LiveDestinations destinations;
  for (size_t index = 0; index < destinations.size(); ++index) {
    const LiveDestinationSlot& slot = liveDestinationSlots[index];
    const auto platformText = string(object, slot.platformField);
    const auto platform = platformText ? fromRawValue<StreamingPlatform>(*platformText) : std::nullopt;
    const auto serverURL = string(object, slot.serverURLField);
    const auto streamKey = string(object, slot.streamKeyField);
    // A single missing field, or a platform text that matches no case, rejects every destination,
    // not just this one.
    if (!platform || !serverURL || !streamKey) return std::nullopt;
    destinations[index] = {*platform, *serverURL, *streamKey};
  }
  return destinations;
}
