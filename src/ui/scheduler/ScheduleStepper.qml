import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A value shown by its label with a small pair of arrows that step it
// within its range; `stepped` hands the new value on, the owner sets it.
Row {
    id: stepper
    property int value
    property int from
    property int to
    property int stepSize: 1
    property string text
    signal stepped(int value)

    spacing: 4
    // One control for screen readers: its value steps by their actions.
    Accessible.role: Accessible.SpinBox
    Accessible.name: text
    Accessible.onIncreaseAction: step(1)
    Accessible.onDecreaseAction: step(-1)

    function step(direction) {
        const next = Math.max(from, Math.min(to, value + direction * stepSize))
        if (next !== value) stepped(next)
    }

    Text {
        objectName: "stepperLabel"
        anchors.verticalCenter: parent.verticalCenter
        text: stepper.text
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.family: "monospace"
        color: "white"
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 22
        radius: 5
        color: BarPalette.white(0.1)
        border.width: 1
        border.color: BarPalette.white(0.14)
        Column {
            anchors.centerIn: parent
            Repeater {
                model: [1, -1]
                PlainButton {
                    id: arrow
                    required property int modelData
                    objectName: modelData > 0 ? "stepUp" : "stepDown"
                    width: 16
                    height: 11
                    enabled: modelData > 0 ? stepper.value < stepper.to : stepper.value > stepper.from
                    Accessible.ignored: true
                    contentItem: SymbolImage {
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        name: arrow.modelData > 0 ? "chevron.up" : "chevron.down"
                        size: 10
                        color: "white"
                    }
                    onClicked: stepper.step(modelData)
                }
            }
        }
    }
}
