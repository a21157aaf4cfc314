import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// One slot of the timetable as an editable row: title, start and end, the
// microphone rule, its status badge, its switch and its delete button. The
// panel and the badge tell the slot's state; every edit goes to the model
// at once.
Rectangle {
    id: row
    required property SchedulerWindowState schedule
    required property var hourTexts
    required property var minuteTexts

    required property int index
    required property string title
    required property int startHour
    required property int startMinute
    required property int endHour
    required property int endMinute
    required property int micMode
    required property bool isEnabled
    required property string badgeText
    required property color badgeTextColour
    required property color badgeFill
    required property real badgePixelSize
    required property bool badgeBold
    required property int badgeSideMargin
    required property int badgeWidth
    required property color panelFill
    required property color panelOutline

    readonly property var slotList: schedule.slotList

    implicitHeight: items.implicitHeight + 16
    radius: 10
    color: panelFill
    border.width: 1
    border.color: panelOutline

    component TimePickers: Row {
        id: time
        property int hour
        property int minute
        property string namePrefix
        property var hourTexts
        property var minuteTexts
        signal hourChosen(int hour)
        signal minuteChosen(int minute)
        spacing: 2
        SchedulePicker {
            objectName: time.namePrefix + "HourPicker"
            width: 54
            texts: time.hourTexts
            currentIndex: time.hour
            onActivated: index => time.hourChosen(index)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ":"
            font.pixelSize: 12
            font.bold: true
            font.family: "monospace"
            color: "white"
        }
        SchedulePicker {
            objectName: time.namePrefix + "MinutePicker"
            width: 54
            texts: time.minuteTexts
            currentIndex: time.minute
            onActivated: index => time.minuteChosen(index)
        }
    }

    // Narrower than the row asks for, the title and the microphone rule
    // give way; the times, the badge and the buttons keep their size.
    RowLayout {
        id: items
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        // A little tighter than elsewhere, so that a row fits beside the scroll bar.
        spacing: 8

        TextField {
            objectName: "titleField"
            Layout.fillWidth: true
            Layout.maximumWidth: 96
            Layout.minimumWidth: 64
            implicitHeight: 24
            padding: 4
            verticalAlignment: TextInput.AlignVCenter
            text: row.title
            placeholderText: row.schedule.titlePlaceholder
            Accessible.name: text !== "" ? text : placeholderText
            placeholderTextColor: BarPalette.white(0.35)
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
            selectByMouse: true
            background: Rectangle {
                radius: 5
                color: BarPalette.black(0.25)
                border.width: 1
                border.color: parent.activeFocus ? Qt.rgba(0.04, 0.52, 1.0, 1) : BarPalette.white(0.2)
            }
            onTextEdited: row.slotList.setTitle(row.index, text)
        }
        TimePickers {
            Layout.minimumWidth: implicitWidth
            namePrefix: "start"
            hourTexts: row.hourTexts
            minuteTexts: row.minuteTexts
            hour: row.startHour
            minute: row.startMinute
            onHourChosen: hour => row.slotList.setStartHour(row.index, hour)
            onMinuteChosen: minute => row.slotList.setStartMinute(row.index, minute)
        }
        SymbolImage {
            Layout.minimumWidth: implicitWidth
            name: "arrow.right"
            size: 11
            font.bold: true
            color: BarPalette.white(0.55)
        }
        TimePickers {
            Layout.minimumWidth: implicitWidth
            namePrefix: "end"
            hourTexts: row.hourTexts
            minuteTexts: row.minuteTexts
            hour: row.endHour
            minute: row.endMinute
            onHourChosen: hour => row.slotList.setEndHour(row.index, hour)
            onMinuteChosen: minute => row.slotList.setEndMinute(row.index, minute)
        }
        SchedulePicker {
            objectName: "micPicker"
            Layout.fillWidth: true
            Layout.maximumWidth: 162
            Layout.minimumWidth: 104
            texts: row.schedule.micModeTitles
            currentIndex: row.micMode
            onActivated: index => row.slotList.setMicMode(row.index, index)
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 4
        }
        // The badges differ in width; a column as wide as the widest keeps
        // every row's other columns in line.
        Item {
            Layout.preferredWidth: 76
            Layout.minimumWidth: 76
            implicitHeight: badge.implicitHeight
            Rectangle {
                id: badge
                objectName: "statusBadge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: row.badgeWidth > 0 ? row.badgeWidth : badgeLabel.implicitWidth + 2 * row.badgeSideMargin
                implicitHeight: badgeLabel.implicitHeight + 6
                width: implicitWidth
                height: implicitHeight
                radius: height / 2
                color: row.badgeFill
                ReadableText {
                    id: badgeLabel
                    objectName: "badgeText"
                    anchors.centerIn: parent
                    text: row.badgeText
                    font.pixelSize: Math.round(row.badgePixelSize)
                    font.weight: row.badgeBold ? Font.Bold : Font.Medium
                    color: row.badgeTextColour
                }
            }
        }
        ScheduleSwitch {
            objectName: "enableSwitch"
            Accessible.name: row.badgeText
            Layout.minimumWidth: implicitWidth
            small: true
            checked: row.isEnabled
            onToggled: row.slotList.setSlotEnabled(row.index, checked)
        }
        PlainButton {
            objectName: "deleteButton"
            Layout.minimumWidth: implicitWidth
            implicitWidth: 18
            implicitHeight: 20
            helpText: row.schedule.deleteHelp
            contentItem: SymbolImage {
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                name: "trash"
                size: 12
                color: BarPalette.white(0.45)
            }
            onClicked: row.slotList.remove(row.index)
        }
    }
}
