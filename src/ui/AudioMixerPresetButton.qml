import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A preset of the volume mixer's listening card: icon and title on a
// rounded rectangle, blue while lit, as wide as it is given.
PlainButton {
    id: presetButton
    property string title
    property string symbol
    property bool active
    readonly property color foreground: active ? "black" : "white"

    text: title
    implicitWidth: presetLabel.implicitWidth + 20
    implicitHeight: presetLabel.implicitHeight + 14
    background: Rectangle {
        radius: 9
        color: presetButton.active ? Qt.rgba(0.35, 0.90, 1.00, 1) : BarPalette.white(0.09)
    }
    contentItem: Item {
        Row {
            id: presetLabel
            anchors.centerIn: parent
            spacing: 4
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: presetButton.symbol
                size: 11
                color: presetButton.foreground
            }
            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: presetButton.title
                font.pixelSize: 12
                font.bold: true
                color: presetButton.foreground
            }
        }
    }
}
