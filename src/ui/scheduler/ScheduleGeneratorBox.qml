import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The one-click timetable generator: the lunch option, the first start and
// the three steppers change the model's generator settings only; Auto-Fill
// replaces the whole timetable with what they make.
Rectangle {
    id: box
    required property SchedulerWindowState schedule

    implicitHeight: rows.implicitHeight + 24
    radius: 12
    color: BarPalette.white(0.05)
    border.width: 1
    border.color: BarPalette.white(0.1)

    component Caption: ReadableText {
        font.pixelSize: 12
        color: BarPalette.white(0.55)
    }

    ColumnLayout {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            SymbolImage {
                name: "bolt.fill"
                size: 12.5
                color: Qt.rgba(0.98, 0.8, 0.28, 1)
            }
            ReadableText {
                objectName: "generatorHeading"
                text: box.schedule.generatorHeading
                font.pixelSize: 13
                font.bold: true
                color: Qt.rgba(0.98, 0.8, 0.28, 1)
            }
            Item { Layout.fillWidth: true }
            CheckBox {
                id: lunch
                objectName: "skipLunch"
                Accessible.name: text
                checked: box.schedule.skipLunch
                text: box.schedule.skipLunchText
                padding: 0
                spacing: 6
                onToggled: box.schedule.skipLunch = checked
                indicator: Rectangle {
                    x: lunch.leftPadding
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    radius: 3
                    color: lunch.checked ? Qt.rgba(0.04, 0.52, 1.0, 1) : BarPalette.white(0.1)
                    border.width: lunch.checked ? 0 : 1
                    border.color: BarPalette.white(0.3)
                    SymbolImage {
                        anchors.centerIn: parent
                        visible: lunch.checked
                        name: "checkmark"
                        size: 11
                        color: "white"
                    }
                }
                contentItem: Text {
                    leftPadding: lunch.indicator.width + lunch.spacing
                    text: lunch.text
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: "white"
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Row {
                spacing: 4
                Caption {
                    anchors.verticalCenter: parent.verticalCenter
                    text: box.schedule.startLabel
                }
                SchedulePicker {
                    objectName: "generatorHourPicker"
                    width: 66
                    texts: box.schedule.startHourTexts
                    currentIndex: box.schedule.startHour
                    onActivated: index => box.schedule.startHour = index
                }
                SchedulePicker {
                    objectName: "generatorMinutePicker"
                    width: 66
                    texts: box.schedule.startMinuteTexts
                    currentIndex: box.schedule.startMinuteIndex
                    onActivated: index => box.schedule.startMinuteIndex = index
                }
            }
            Row {
                spacing: 4
                Caption {
                    anchors.verticalCenter: parent.verticalCenter
                    text: box.schedule.lengthLabel
                }
                ScheduleStepper {
                    objectName: "lengthStepper"
                    value: box.schedule.classMinutes
                    from: 10
                    to: 180
                    stepSize: 5
                    text: box.schedule.classMinutesText
                    onStepped: value => box.schedule.classMinutes = value
                }
            }
            Row {
                spacing: 4
                Caption {
                    anchors.verticalCenter: parent.verticalCenter
                    text: box.schedule.breakLabel
                }
                ScheduleStepper {
                    objectName: "breakStepper"
                    value: box.schedule.breakMinutes
                    from: 0
                    to: 60
                    stepSize: 5
                    text: box.schedule.breakMinutesText
                    onStepped: value => box.schedule.breakMinutes = value
                }
            }
            Row {
                spacing: 4
                Caption {
                    anchors.verticalCenter: parent.verticalCenter
                    text: box.schedule.countLabel
                }
                ScheduleStepper {
                    objectName: "countStepper"
                    value: box.schedule.slotCount
                    from: 1
                    to: 20
                    text: box.schedule.slotCountText
                    onStepped: value => box.schedule.slotCount = value
                }
            }
            Item { Layout.fillWidth: true }
            ScheduleButton {
                objectName: "autoFillButton"
                prominent: true
                tint: Qt.rgba(0.18, 0.72, 0.36, 1)
                symbol: "wand.and.stars"
                text: box.schedule.autoFillText
                pixelSize: 12
                weight: Font.Bold
                onClicked: box.schedule.autoFill()
            }
        }
    }
}
