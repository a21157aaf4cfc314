import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A button of a settings tab with an optional symbol before its title:
// bordered, or prominent in its tint.
Button {
    id: button
    property string symbol
    property bool prominent: false
    property color tint: Qt.rgba(0.18, 0.74, 0.38, 1)
    property real textSize: 12
    Accessible.name: text

    leftPadding: 11
    rightPadding: 11
    topPadding: 5
    bottomPadding: 5
    contentItem: Row {
        spacing: 5
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.symbol !== ""
            name: button.symbol
            size: button.textSize + 1
            color: "white"
        }
        // Drawn as plain text: a button's own label would take the "&" for
        // a keyboard mnemonic.
        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font.pixelSize: button.textSize
            font.bold: button.prominent
            color: "white"
        }
    }
    background: Rectangle {
        implicitHeight: 26
        radius: 6
        color: button.prominent ? (button.down ? Qt.darker(button.tint, 1.2) : button.tint)
                                : BarPalette.white(button.down ? 0.2 : 0.1)
        border.width: button.prominent ? 0 : 1
        border.color: BarPalette.white(0.18)
    }
}
