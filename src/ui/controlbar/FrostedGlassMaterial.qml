import QtQuick

// The dark frosted glass behind the bar's card and capsule, the status badge
// and the toast. Where a compositing manager blends the panel it is a
// translucent dark fill; where none runs, the same colour opaque, since the
// clear pixels of an unblended window show black.
Rectangle {
    property real cornerRadius: 22
    readonly property bool translucent: Window.window !== null && Window.window.translucent === true

    radius: cornerRadius
    color: Qt.rgba(0.15, 0.15, 0.16, translucent ? 0.72 : 1)
}
