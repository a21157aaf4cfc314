import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A button of the library window with its symbol: prominent (filled with
// its tint) or bordered; dimmed while disabled.
Button {
    id: button
    property string symbol
    property color tint: "#0a84ff"
    property bool prominent: false

    font.pixelSize: 12
    font.bold: prominent
    opacity: enabled ? 1 : 0.45
    Accessible.name: text
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    contentItem: Row {
        spacing: 5
        Loader {
            active: button.symbol !== ""
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: SymbolImage {
                name: button.symbol
                size: button.font.pixelSize + 1
                color: "white"
            }
        }
        Text {
            objectName: "label"
            text: button.text
            font: button.font
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: 6
        color: button.prominent ? (button.down ? Qt.darker(button.tint, 1.3) : button.tint)
                                : Qt.rgba(1, 1, 1, button.down ? 0.18 : 0.1)
        border.width: button.prominent ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
}
