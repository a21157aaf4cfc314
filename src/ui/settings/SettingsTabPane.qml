import QtQuick
import QtQuick.Controls.Basic

// The ground of one tab of the settings window: the window's width less its
// margins, and the dark palette every control of the tab draws with. The
// window draws the background and the margins.
Pane {
    implicitWidth: 700
    padding: 0
    background: null
    palette.window: Qt.rgba(0.118, 0.118, 0.125, 1)
    palette.windowText: "white"
    palette.base: Qt.rgba(1, 1, 1, 0.08)
    palette.alternateBase: Qt.rgba(1, 1, 1, 0.05)
    palette.text: "white"
    palette.placeholderText: Qt.rgba(1, 1, 1, 0.38)
    palette.button: Qt.rgba(1, 1, 1, 0.12)
    palette.buttonText: "white"
    palette.highlight: "#0a84ff"
    palette.highlightedText: "white"
    palette.light: Qt.rgba(1, 1, 1, 0.2)
    palette.midlight: Qt.rgba(1, 1, 1, 0.16)
    palette.mid: Qt.rgba(1, 1, 1, 0.3)
    palette.dark: Qt.rgba(1, 1, 1, 0.5)
    palette.shadow: "black"
}
