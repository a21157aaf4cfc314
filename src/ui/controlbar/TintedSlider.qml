import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A slider drawn plainly (so the software renderer shows it): a thin track
// filled in `tint` up to a round white knob.
Slider {
    id: slider
    property color tint
    property real knobSize: 18

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 4
        radius: 2
        color: BarPalette.white(0.2)
        Rectangle {
            width: slider.handle.x + slider.handle.width / 2 - slider.leftPadding
            height: parent.height
            radius: 2
            color: slider.tint
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        implicitWidth: slider.knobSize
        implicitHeight: slider.knobSize
        radius: width / 2
        color: "white"
        border.width: 1
        border.color: BarPalette.black(0.2)
    }
}
