import QtQuick
import Brivora.Ui

// One symbol of the icon table, drawn at `size` pixels; nothing without a name.
Text {
    property string name
    property real size: 16
    font.family: Symbols.fontFamily
    font.pixelSize: Math.round(size)
    text: name !== "" ? Symbols.glyph(name) : ""
}
