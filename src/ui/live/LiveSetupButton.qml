import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// A bordered button of the live setup window, with a symbol or a word.
PlainButton {
    id: bordered
    property string symbol
    implicitWidth: Math.max(30, borderedLabel.implicitWidth + 18)
    implicitHeight: 28
    background: Rectangle {
        radius: 6
        color: bordered.down ? BarPalette.white(0.18) : BarPalette.white(0.1)
        border.width: 1
        border.color: BarPalette.white(0.2)
    }
    contentItem: Item {
        Text {
            id: borderedLabel
            objectName: "label"
            anchors.centerIn: parent
            visible: bordered.symbol === ""
            text: bordered.text
            font.pixelSize: 12
            color: "white"
        }
        SymbolImage {
            anchors.centerIn: parent
            visible: bordered.symbol !== ""
            name: bordered.symbol
            size: 14
            color: "white"
        }
    }
}
