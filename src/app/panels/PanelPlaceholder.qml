import QtQuick

// Stands in for a panel's view until the view exists: the panel's dark
// glass, translucent only where a compositing manager blends it.
Rectangle {
    property var vm
    property var item

    radius: 12
    color: Window.window && Window.window.translucent ? Qt.rgba(0.12, 0.12, 0.13, 0.86) : "#1e1e20"
    border.color: Qt.rgba(1, 1, 1, 0.12)
}
