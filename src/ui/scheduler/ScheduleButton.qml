import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A small button of the scheduler window with an optional symbol before
// its label: filled with `tint` when prominent, else bordered.
PlainButton {
    id: button
    property string symbol
    property bool prominent: false
    property color tint: Qt.rgba(0.04, 0.52, 1.0, 1)
    property real pixelSize: 11.5
    property int weight: Font.Normal

    implicitWidth: label.implicitWidth + 16
    implicitHeight: Math.max(22, label.implicitHeight + 8)
    background: Rectangle {
        radius: 6
        color: button.prominent ? (button.pressed ? Qt.darker(button.tint, 1.2) : button.tint)
                                : (button.pressed ? BarPalette.white(0.18) : BarPalette.white(0.1))
        border.width: button.prominent ? 0 : 1
        border.color: BarPalette.white(0.16)
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 4
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: button.symbol !== ""
                sourceComponent: SymbolImage {
                    name: button.symbol
                    size: button.pixelSize
                    color: "white"
                }
            }
            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: Math.round(button.pixelSize)
                font.weight: button.weight
                color: "white"
            }
        }
    }
}
