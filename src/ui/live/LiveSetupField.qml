import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// A text field of the live setup window, monospaced for addresses and keys.
TextField {
    property bool monospaced: false
    Layout.fillWidth: true
    font.pixelSize: 12
    font.family: monospaced ? "monospace" : Qt.application.font.family
    color: "white"
    placeholderTextColor: BarPalette.white(0.35)
    selectionColor: Qt.rgba(0.04, 0.52, 1.0, 1)
    selectedTextColor: "white"
    selectByMouse: true
    Accessible.name: placeholderText
    background: Rectangle {
        implicitHeight: 28
        radius: 6
        color: BarPalette.white(0.06)
        border.width: 1
        border.color: parent.activeFocus ? Qt.rgba(0.04, 0.52, 1.0, 1) : BarPalette.white(0.2)
    }
}
