import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The scheduler window: the clock with the master switch, a warning while
// the switch is off, the timetable generator, the editable slot rows and a
// footer with the status line. Holds no state: everything follows the
// model, and every edit is written through it at once.
Rectangle {
    id: view
    required property ViewModelBridge vm

    readonly property color secondary: BarPalette.white(0.55)
    readonly property color switchTint: Qt.rgba(0.2, 0.84, 0.36, 1)
    readonly property color armedGreen: Qt.rgba(0.25, 0.92, 0.45, 1)
    // The rows' pickers show two digits.
    readonly property var hourTexts: Array.from({ length: 24 }, (_, i) => String(i).padStart(2, "0"))
    readonly property var minuteTexts: Array.from({ length: 60 }, (_, i) => String(i).padStart(2, "0"))

    implicitWidth: 740
    implicitHeight: 600
    color: Qt.rgba(0.118, 0.118, 0.125, 1)

    SchedulerWindowState {
        id: scheduler
        model: view.vm.model
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 14

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                RowLayout {
                    spacing: 8
                    SymbolImage {
                        name: "calendar.badge.clock"
                        size: 18
                        font.bold: true
                        color: Qt.rgba(0.24, 0.9, 0.44, 1)
                    }
                    ReadableText {
                        objectName: "title"
                        text: scheduler.title
                        font.pixelSize: 17
                        font.bold: true
                        color: "white"
                    }
                    Rectangle {
                        objectName: "clockTag"
                        implicitWidth: clockText.implicitWidth + 16
                        implicitHeight: clockText.implicitHeight + 6
                        radius: height / 2
                        color: BarPalette.white(0.1)
                        ReadableText {
                            id: clockText
                            objectName: "clockText"
                            anchors.centerIn: parent
                            text: scheduler.clockTag
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            font.family: "monospace"
                            color: BarPalette.white(0.85)
                        }
                    }
                }
                ReadableText {
                    objectName: "subtitle"
                    Layout.fillWidth: true
                    text: scheduler.subtitle
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: view.secondary
                }
            }

            Rectangle {
                objectName: "switchBox"
                implicitWidth: switchRow.implicitWidth + 24
                implicitHeight: switchRow.implicitHeight + 16
                radius: 12
                color: scheduler.isArmed ? Qt.rgba(0.12, 0.38, 0.2, 0.55) : BarPalette.white(0.06)
                border.width: 1
                border.color: scheduler.isArmed ? Qt.rgba(0.24, 0.88, 0.4, 1) : BarPalette.white(0.12)
                Row {
                    id: switchRow
                    anchors.centerIn: parent
                    spacing: 8
                    Text {
                        objectName: "switchState"
                        anchors.verticalCenter: parent.verticalCenter
                        text: scheduler.switchStateText
                        font.pixelSize: 13
                        font.bold: true
                        color: scheduler.isArmed ? view.armedGreen : view.secondary
                    }
                    ScheduleSwitch {
                        objectName: "masterSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        tint: view.switchTint
                        checked: scheduler.isArmed
                        Accessible.name: scheduler.switchStateText
                        onToggled: scheduler.setArmed(checked)
                    }
                }
            }
        }

        Rectangle {
            objectName: "offWarning"
            visible: scheduler.showsOffWarning
            Layout.fillWidth: true
            implicitHeight: warningRow.implicitHeight + 16
            radius: 10
            color: BarPalette.faded(BarPalette.systemOrange, 0.2)
            border.width: 1
            border.color: BarPalette.faded(BarPalette.systemOrange, 0.65)
            RowLayout {
                id: warningRow
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 12
                spacing: 10
                SymbolImage {
                    name: "exclamationmark.triangle.fill"
                    size: 14
                    color: BarPalette.systemOrange
                }
                ReadableText {
                    objectName: "offWarningText"
                    Layout.fillWidth: true
                    text: scheduler.offWarningText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    font.bold: true
                    color: "white"
                }
                ScheduleButton {
                    objectName: "turnOnButton"
                    prominent: true
                    tint: BarPalette.systemOrange
                    text: scheduler.turnOnText
                    pixelSize: 11.5
                    weight: Font.DemiBold
                    onClicked: scheduler.setArmed(true)
                }
            }
        }

        ScheduleGeneratorBox {
            objectName: "generatorBox"
            Layout.fillWidth: true
            schedule: scheduler
        }

        ColumnLayout {
            objectName: "slotsSection"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ReadableText {
                    objectName: "countHeading"
                    text: scheduler.countHeading
                    font.pixelSize: 13
                    font.bold: true
                    color: "white"
                }
                Item { Layout.fillWidth: true }
                ScheduleButton {
                    objectName: "resetButton"
                    symbol: "arrow.counterclockwise"
                    text: scheduler.resetText
                    onClicked: scheduler.resetTodaysMarks()
                }
                ScheduleButton {
                    objectName: "addButton"
                    prominent: true
                    symbol: "plus"
                    text: scheduler.addText
                    weight: Font.DemiBold
                    onClicked: scheduler.addSlot()
                }
            }

            ListView {
                id: slotRows
                objectName: "slotList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 7
                boundsBehavior: Flickable.StopAtBounds
                model: scheduler.slotList
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AlwaysOn
                    visible: slotRows.contentHeight > slotRows.height
                }
                delegate: ScheduleSlotRow {
                    objectName: "slotRow"
                    // Clear of the scroll bar.
                    width: slotRows.width - 12
                    schedule: scheduler
                    hourTexts: view.hourTexts
                    minuteTexts: view.minuteTexts
                }
            }
        }

        RowLayout {
            objectName: "footer"
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 10
            SymbolImage {
                name: scheduler.isArmed ? "moon.zzz.fill" : "info.circle"
                size: 13
                color: scheduler.isArmed ? view.armedGreen : view.secondary
            }
            ReadableText {
                objectName: "footerStatus"
                text: scheduler.footerStatus
                elide: Text.ElideRight
                Layout.fillWidth: !scheduler.isArmed
                font.pixelSize: 12
                font.weight: scheduler.isArmed ? Font.DemiBold : Font.Normal
                color: "white"
            }
            ReadableText {
                objectName: "sleepNote"
                visible: scheduler.isArmed
                text: scheduler.sleepNote
                font.pixelSize: 12
                color: BarPalette.white(0.75)
            }
            Item {
                visible: scheduler.isArmed
                Layout.fillWidth: true
            }
            ScheduleButton {
                objectName: "openFolderButton"
                text: scheduler.openFolderText
                onClicked: scheduler.openSaveFolder()
            }
        }
    }
}
