import QtQuick
import QtQuick.Controls
import Brivora.Ui

// A button drawn only by its own label and background, without a bezel.
// Its help text shows after the pointer rests on it, in a window of its own.
AbstractButton {
    id: button
    property string helpText

    hoverEnabled: true
    padding: 0
    opacity: enabled ? 1 : 0.5
    // Screen readers and UI automation find a button by its label, or by
    // its help text when its label is an icon.
    Accessible.name: text !== "" ? text : helpText
    Accessible.description: helpText

    Timer {
        interval: 700
        running: button.hovered && button.helpText !== ""
        onTriggered: FloatingToolTip.show(button, button.helpText)
    }
    onHoveredChanged: if (!hovered) FloatingToolTip.hide(button)
    onPressed: FloatingToolTip.hide(button)
    onVisibleChanged: if (!visible) FloatingToolTip.hide(button)
    Component.onDestruction: FloatingToolTip.hide(button)
}
