import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// A text field of the live setup window, monospaced for addresses and keys.
TextField {
    id: field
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
    // What assistive technology reads: Qt Quick gives it the field's own
    // text, also while the echo mode hides it, unless the field has a text
    // document. This one holds what the field shows, so that a hidden key
    // reads as its mask characters, as a password field's does.
    readonly property alias textDocument: shownText.textDocument
    TextEdit {
        id: shownText
        visible: false
        text: field.displayText
        Accessible.ignored: true
    }
}
