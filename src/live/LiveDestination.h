#pragma once

#include "live/LivePlatforms.h"

#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// One place a broadcast is sent to.
struct LiveDestination {
  StreamingPlatform platform = StreamingPlatform::custom;
  QString serverURL;
  QString streamKey;

  bool operator==(const LiveDestination&) const = default;
};

// Where a destination is kept: the names of its fields in the stored live
// settings. Its stream key is kept in the keyring, under the account named
// as the key's field.
struct LiveDestinationSlot {
  QStringView platformField;
  QStringView serverURLField;
  QStringView streamKeyField;
  StreamingPlatform defaultPlatform;
};

// The destinations in their fixed order. The first is the broadcast's own;
// the others go along while the live settings' dual stream is on.
inline constexpr std::array<LiveDestinationSlot, 2> liveDestinationSlots = {{
    {u"primaryPlatform", u"primaryServerURL", u"primaryStreamKey", StreamingPlatform::youtube},
    {u"secondaryPlatform", u"secondaryServerURL", u"secondaryStreamKey", StreamingPlatform::chzzk},
}};

using LiveDestinations = std::array<LiveDestination, liveDestinationSlots.size()>;

// Each on its slot's platform, at that platform's address, without a key.
LiveDestinations defaultLiveDestinations();

// Each destination's fields under its slot's names; every one is required.
void writeLiveDestinations(const LiveDestinations& destinations, QJsonObject& object);
std::optional<LiveDestinations> readLiveDestinations(const QJsonObject& object);
