#include "AccessibilityAudit.h"
#include "ViewFixture.h"

#include <optional>
#include <string>
#include <vector>

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

// A window that passes: a named button, a disabled one (reported so through
// our own interface), a readable text, a progress bar with its value, and
// what the walker must let pass: a hidden unnamed button, texts that are
// hidden, faded out or only a glyph, and a text whose words the readable
// one says among others. Each case adds one item to it.
QByteArray window(const char* added) {
  return QByteArray(R"(
import QtQuick
import Brivora.Ui

Column {
    required property QtObject vm
    width: 240
    PlainButton { text: "Record"; implicitWidth: 60; implicitHeight: 20 }
    PlainButton { text: "Stop"; enabled: false; implicitWidth: 60; implicitHeight: 20 }
    PlainButton { visible: false; implicitWidth: 60; implicitHeight: 20 }
    ReadableText { text: "Ready to record" }
    Text { text: "to record" }
    Text { text: "Hidden words"; visible: false }
    Item { opacity: 0.1; implicitHeight: 12; Text { text: "Faded words"; opacity: 0.05 } }
    Text { text: "•" }
    Item {
        property real value: 0.4
        property real from: 0
        property real to: 1
        width: 40; height: 4
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Export"
    }
)") + added + "\n}\n";
}

class AccessibilityAuditTest : public ViewFixture {};

TEST_F(AccessibilityAuditTest, EachFaultIsReportedAndACleanWindowHasNone) {
  struct Case {
    const char* name;
    const char* added;
    // The one fault line's start; none for the clean window.
    std::optional<std::string> fault;
  };
  const Case cases[] = {
      {"clean", "", std::nullopt},
      {"an unnamed button", R"(PlainButton { objectName: "fault"; implicitWidth: 20; implicitHeight: 20 })",
       "unnamed: "},
      {"a shown text no accessible carries", R"(Text { objectName: "fault"; text: "Saved to disk" })",
       "text not in the tree: \"Saved to disk\""},
      {"a shown text that is only the start of a word on the bus",
       R"(PlainButton { text: "Open…"; implicitWidth: 60; implicitHeight: 20 }
          Text { objectName: "fault"; text: "On" })",
       "text not in the tree: \"On\""},
      // Our factory reports every control and every item with a range
      // disabled as it is drawn; a plain item that takes a button's role
      // keeps Qt Quick's own interface, which reports it enabled.
      {"a control disabled but reported enabled",
       R"(Item { objectName: "fault"; enabled: false; width: 20; height: 20
                 Accessible.role: Accessible.Button; Accessible.name: "Retry" })",
       "drawn disabled, reported enabled: Retry"},
      {"a progress bar without a value",
       R"(Item { objectName: "fault"; width: 40; height: 4
                 Accessible.role: Accessible.ProgressBar; Accessible.name: "Upload" })",
       "no value within its range: Upload"},
      {"a progress bar beyond its range",
       R"(Item { objectName: "fault"; width: 40; height: 4
                 property real value: 1.5; property real from: 0; property real to: 1
                 Accessible.role: Accessible.ProgressBar; Accessible.name: "Upload" })",
       "no value within its range: Upload"},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(loadInline(window(c.added))) << c.name;
    std::vector<std::string> faults;
    for (const QString& fault : AccessibilityAudit::faults(view.get())) faults.push_back(fault.toStdString());
    if (c.fault)
      EXPECT_THAT(faults, ElementsAre(AllOf(StartsWith(*c.fault), HasSubstr("object \"fault\"")))) << c.name;
    else
      EXPECT_THAT(faults, IsEmpty()) << c.name;
  }
}

}  // namespace
