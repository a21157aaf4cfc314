import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// A choice among a few: its label on a rounded rectangle or a capsule, in
// the card's colours while it is the chosen one.
PlainButton {
    id: chip
    property string title
    property string symbol
    property bool selected
    property bool capsule: true
    property color selectedFill
    property color selectedLabel: "black"
    property real idleLabelOpacity: 0.75
    property real idleFillOpacity: 0.08
    readonly property color labelColour: selected ? selectedLabel : BarPalette.white(idleLabelOpacity)

    text: title
    implicitWidth: chipLabel.implicitWidth + 20
    implicitHeight: chipLabel.implicitHeight + 12
    background: Rectangle {
        radius: chip.capsule ? height / 2 : 7
        color: chip.selected ? chip.selectedFill : BarPalette.white(chip.idleFillOpacity)
    }
    contentItem: Item {
        Row {
            id: chipLabel
            anchors.centerIn: parent
            spacing: 5
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.symbol !== ""
                name: chip.symbol
                size: 12
                color: chip.labelColour
            }
            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title
                font.pixelSize: 12
                font.bold: true
                color: chip.labelColour
            }
        }
    }
}
