// What the engine, the sound server, the scans and the model's own flows
// feed is published for the views to read, never to write: QML writes a
// property through its meta-object, which must offer no writer for these.
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/library/LibraryModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/session/SessionModel.h"
#include "model/startup/StartupGateModel.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

// One row: the static meta-object of a model class and the name of a property it publishes. The
// reference binds to an object that lives for the whole program.
struct Fed {
  const QMetaObject& part;
  const char* property;
};

// The list spans the session, audio, live, automation, capture target, library, permission,
// startup gate and preferences models.
TEST(FedProperties, noViewCanWriteWhatOnlyTheModelFeeds) {
  const Fed fed[] = {
      {SessionModel::staticMetaObject, "recordingState"},
      {SessionModel::staticMetaObject, "elapsedSeconds"},
      {SessionModel::staticMetaObject, "blackScreenWarning"},
      {SessionModel::staticMetaObject, "statusToastMessage"},
      {SessionModel::staticMetaObject, "latestSavedItem"},
      {SessionModel::staticMetaObject, "isConvertingGIF"},
      {AudioInputsModel::staticMetaObject, "systemAudioLevel"},
      {AudioInputsModel::staticMetaObject, "systemAudioBars"},
      {AudioInputsModel::staticMetaObject, "micAudioLevel"},
      {AudioInputsModel::staticMetaObject, "micAudioBars"},
      {AudioInputsModel::staticMetaObject, "availableMics"},
      {AudioInputsModel::staticMetaObject, "speakerVolume"},
      {LiveModel::staticMetaObject, "isLiveStreaming"},
      {LiveModel::staticMetaObject, "liveSignalQuality"},
      {LiveModel::staticMetaObject, "liveBitrateKbps"},
      {LiveModel::staticMetaObject, "liveElapsedSeconds"},
      {AutomationModel::staticMetaObject, "activeScheduledSlotID"},
      {AutomationModel::staticMetaObject, "nextScheduleStatusText"},
      {AutomationModel::staticMetaObject, "currentClockText"},
      {AutomationModel::staticMetaObject, "isCurrentRecordingAITriggered"},
      {AutomationModel::staticMetaObject, "aiSilentSeconds"},
      {AutomationModel::staticMetaObject, "aiClipSequenceNumber"},
      {CaptureTargetModel::staticMetaObject, "availableDisplays"},
      {LibraryModel::staticMetaObject, "libraryEntries"},
      {LibraryModel::staticMetaObject, "freeDiskSpaceLabel"},
      {LibraryModel::staticMetaObject, "isDiskSpaceLow"},
      {PermissionManager::staticMetaObject, "hasScreenPermission"},
      {PermissionManager::staticMetaObject, "micStatus"},
      {StartupGateModel::staticMetaObject, "isWorkspaceUnlocked"},
      {PreferencesModel::staticMetaObject, "requestedSettingsTabIndex"},
  };
  for (const Fed& row : fed) {
    const int index = row.part.indexOfProperty(row.property);
    // indexOfProperty returns -1 for an unknown name. A renamed or removed property therefore
    // stops the test here, before the writability check can run on an invalid QMetaProperty.
    ASSERT_GE(index, 0) << row.part.className() << "." << row.property;
    const QMetaProperty property = row.part.property(index);
    // A property counts as writable when its declaration offers WRITE or MEMBER. Either one would
    // let a QML assignment overwrite the value the model feeds.
    EXPECT_FALSE(property.isWritable()) << row.part.className() << "." << row.property;
    // A read-only property still needs a NOTIFY signal; without it, QML bindings read the value
    // once and never refresh.
    EXPECT_TRUE(property.hasNotifySignal()) << row.part.className() << "." << row.property;
  }
}

}  // namespace
