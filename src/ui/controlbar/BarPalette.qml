pragma Singleton
import QtQuick

// The fixed colours of the control bar and the status views, in their dark
// appearance.
QtObject {
    readonly property color systemRed: Qt.rgba(1.0, 0.27, 0.23, 1)
    readonly property color systemOrange: Qt.rgba(1.0, 0.62, 0.04, 1)
    readonly property color systemYellow: Qt.rgba(1.0, 0.84, 0.04, 1)
    readonly property color systemGray: Qt.rgba(0.56, 0.56, 0.58, 1)
    readonly property color systemCyan: Qt.rgba(0.39, 0.82, 1.0, 1)
    readonly property color systemPurple: Qt.rgba(0.75, 0.35, 0.95, 1)
    readonly property color selectionGreen: Qt.rgba(0.3, 0.92, 0.45, 1)

    function white(opacity) { return Qt.rgba(1, 1, 1, opacity) }
    function black(opacity) { return Qt.rgba(0, 0, 0, opacity) }
    function faded(colour, opacity) { return Qt.rgba(colour.r, colour.g, colour.b, opacity) }
}
