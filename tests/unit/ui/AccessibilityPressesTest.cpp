#include "AccessibilityPresses.h"
#include "ViewFixture.h"

using namespace Qt::StringLiterals;

namespace {

// One control of each kind a user clicks or steps, each counting what its
// click or step does, beside a field, which takes neither.
const QByteArray everyKind = R"(
import QtQuick
import QtQuick.Controls.Basic
Column {
    id: root
    required property QtObject vm
    property int clicks: 0
    property int turns: 0
    property int opens: 0
    property int moves: 0
    property int tabsChosen: 0
    Button { text: "Send"; onClicked: root.clicks++ }
    Button { text: "Later"; enabled: false; onClicked: root.clicks += 100 }
    Switch { text: "Loud"; onToggled: root.turns++ }
    CheckBox { text: "Keep"; onToggled: root.turns++ }
    TabBar {
        TabButton {
            text: "First"
            onClicked: root.tabsChosen++
        }
        TabButton {
            text: "Second"
            onClicked: root.tabsChosen++
        }
    }
    ComboBox {
        id: picker
        model: ["One", "Two"]
        Connections {
            target: picker.popup
            function onOpened() { root.opens++ }
        }
    }
    Slider {
        Accessible.name: "Level"
        onMoved: root.moves++
    }
    TextField { placeholderText: "Title" }
}
)";

// Drawn as a button and clicked by a mouse area: Qt Quick offers it a
// "Press" that does nothing.
const QByteArray drawnButton = R"(
import QtQuick
Rectangle {
    id: root
    required property QtObject vm
    property int clicks: 0
    width: 80
    height: 30
    Accessible.role: Accessible.Button
    Accessible.name: "Drawn"
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicks++
    }
}
)";

// A button that counts its clicks.
const QByteArray oneButton = R"(
import QtQuick
import QtQuick.Controls.Basic
Button {
    id: root
    required property QtObject vm
    property int clicks: 0
    text: "Send"
    onClicked: root.clicks++
}
)";

using AccessibilityPressesTest = ViewFixture;

TEST_F(AccessibilityPressesTest, EachKindOfControlIsPressedOnceAndActsAsAUserMakesItAct) {
  ASSERT_NO_FATAL_FAILURE(loadInline(everyKind));
  EXPECT_EQ(AccessibilityPresses::faults(view.get()).join(u'\n').toStdString(), "");
  EXPECT_EQ(rootItem()->property("clicks").toInt(), 1) << "the enabled button once, the disabled one never";
  EXPECT_EQ(rootItem()->property("turns").toInt(), 4) << "the switch and the check box by Press and by Toggle";
  EXPECT_EQ(rootItem()->property("tabsChosen").toInt(), 2);
  EXPECT_EQ(rootItem()->property("opens").toInt(), 1);
  EXPECT_EQ(rootItem()->property("moves").toInt(), 2) << "the slider a step up and down again";
}

// The click of a Press comes once the caller has its answer; a button
// disabled or hidden meanwhile takes it no more than it takes a user's.
TEST_F(AccessibilityPressesTest, APressClicksAfterItsAnswerWhatIsStillThereToClick) {
  struct Case {
    const char* meanwhile;
    const char* property;
    bool value;
    int clicks;
  };
  const Case cases[] = {
      {"nothing", "enabled", true, 1},
      {"disabled", "enabled", false, 0},
      {"hidden", "visible", false, 0},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(loadInline(oneButton));
    ASSERT_TRUE(AccessibilityPresses::act(rootItem(), QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(rootItem()->property("clicks").toInt(), 0) << c.meanwhile << ": clicked before the answer";
    rootItem()->setProperty(c.property, c.value);
    QCoreApplication::processEvents();
    EXPECT_EQ(rootItem()->property("clicks").toInt(), c.clicks) << c.meanwhile;
  }
}

TEST_F(AccessibilityPressesTest, APressThatIsNoClickIsReported) {
  ASSERT_NO_FATAL_FAILURE(loadInline(drawnButton));
  const QStringList faults = AccessibilityPresses::faults(view.get());
  ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
  EXPECT_TRUE(faults.first().startsWith(u"offers Press"_s)) << faults.first().toStdString();
  EXPECT_TRUE(faults.first().contains(u"\"Drawn\""_s)) << faults.first().toStdString();
}

}  // namespace
