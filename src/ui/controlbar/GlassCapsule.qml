import QtQuick
import Brivora.Ui

// The capsule background of the collapsed bar and the status badge: frosted
// glass under a black fill and a thin white border of the given opacities.
Item {
    property real fillOpacity
    property real borderOpacity

    FrostedGlassMaterial {
        anchors.fill: parent
        cornerRadius: 18
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: BarPalette.black(parent.fillOpacity)
        border.width: 1
        border.color: BarPalette.white(parent.borderOpacity)
    }
}
