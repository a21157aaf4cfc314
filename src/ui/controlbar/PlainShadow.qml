import QtQuick

// A soft shadow of a rounded shape drawn with plain rectangles of falling
// opacity, since the software renderer draws no shader effects. Fill the
// shape's own bounds with it, behind the shape.
Item {
    id: shadow
    property color colour
    property real blur
    property real cornerRadius
    property real offsetY

    Repeater {
        model: 4
        Rectangle {
            required property int index
            readonly property real spread: shadow.blur * (index + 1) / 4
            x: -spread
            y: shadow.offsetY - spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.cornerRadius + spread
            color: Qt.rgba(shadow.colour.r, shadow.colour.g, shadow.colour.b, shadow.colour.a * (4 - index) / 10)
        }
    }
}
