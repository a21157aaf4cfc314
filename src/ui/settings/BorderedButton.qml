import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A plain bordered button of the settings tabs, with an optional symbol
// before its text.
Button {
    id: button
    property string symbol

    font.pixelSize: 12
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    contentItem: Row {
        spacing: 5
        Loader {
            active: button.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: SymbolImage {
                name: button.symbol
                size: button.font.pixelSize + 2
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
        color: Qt.rgba(1, 1, 1, button.down ? 0.2 : 0.12)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }
}
