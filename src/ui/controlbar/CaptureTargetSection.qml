import QtQuick
import Brivora.Ui

// The capture target chips, then the control the chosen mode offers while
// idle: the display menu, the area preset menu or the window re-pick button.
Row {
    id: section
    required property QtObject vm

    objectName: "targetModeSection"
    spacing: 4

    CaptureTargetState {
        id: target
        model: section.vm
    }

    Repeater {
        // A fixed count: the chips stay the same items while the model changes.
        model: 3
        PlainButton {
            id: chip
            required property int index
            readonly property var mode: target.chips[index]
            readonly property bool selected: mode.selected

            objectName: "modeChip_" + mode.mode
            enabled: target.chipsEnabled
            text: mode.title
            helpText: mode.help
            implicitWidth: Math.max(58, chipLabel.implicitWidth + 12)
            implicitHeight: 44
            background: Rectangle {
                radius: 11
                color: chip.selected ? BarPalette.white(0.18) : "transparent"
                border.width: chip.selected ? 1.2 : 0
                border.color: Qt.rgba(0.2, 0.84, 0.35, 0.75)
            }
            contentItem: Item {
                Column {
                    id: chipLabel
                    anchors.centerIn: parent
                    spacing: 3
                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: chip.mode.symbol
                        size: 14
                        color: chip.selected ? "white" : BarPalette.white(0.68)
                    }
                    Text {
                        objectName: "title"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: chip.mode.title
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: chip.selected ? "white" : BarPalette.white(0.68)
                    }
                }
            }
            onClicked: target.selectMode(mode.mode)
        }
    }

    PlainButton {
        id: displayButton
        objectName: "displayMenuButton"
        visible: target.accessory === "displayMenu"
        text: target.displayBadge
        helpText: target.displayHelp
        implicitWidth: 60
        implicitHeight: 44
        background: Rectangle {
            radius: 11
            color: BarPalette.white(0.09)
        }
        contentItem: Item {
            Column {
                anchors.centerIn: parent
                spacing: 2
                SymbolImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "display.2"
                    size: 12
                    color: BarPalette.selectionGreen
                }
                Text {
                    objectName: "caption"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: target.displayBadge
                    font.pixelSize: 10
                    font.bold: true
                    color: BarPalette.selectionGreen
                }
            }
        }
        onClicked: displayMenu.popup(displayButton)
        PullDownMenu {
            id: displayMenu
            objectName: "displayMenu"
            entries: target.displayMenuEntries
            onChosen: choice => target.selectDisplay(choice)
        }
    }

    PlainButton {
        id: presetButton
        objectName: "presetMenuButton"
        visible: target.accessory === "presetMenu"
        text: target.presetRatio
        helpText: target.presetHelp
        implicitWidth: 54
        implicitHeight: 44
        background: Rectangle {
            radius: 11
            color: BarPalette.white(0.08)
        }
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: 52
                height: 44
                radius: 11
                color: BarPalette.white(0.08)
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "aspectratio"
                        size: 12
                        color: BarPalette.white(0.85)
                    }
                    Text {
                        objectName: "caption"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: target.presetRatio
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: BarPalette.white(0.85)
                    }
                }
            }
        }
        onClicked: presetMenu.popup(presetButton)
        PullDownMenu {
            id: presetMenu
            objectName: "presetMenu"
            entries: target.presetMenuEntries
            onChosen: choice => target.applyAreaPreset(choice)
        }
    }

    IconTile {
        objectName: "repickButton"
        visible: target.accessory === "repick"
        tileWidth: 52
        symbol: "hand.point.up.left.fill"
        symbolSize: 12.5
        caption: target.repickText
        foreground: BarPalette.selectionGreen
        fill: BarPalette.white(0.09)
        stroke: "transparent"
        helpText: target.repickHelp
        onClicked: target.beginWindowPicking()
    }
}
