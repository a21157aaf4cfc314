import QtQuick

// A level meter: one capsule bar per value (a fraction of a full bar), in a
// row aligned at the bars' bottom and centred in a frame `maxBarHeight` tall.
// Switched off, every bar is a faint stub whatever the values.
Item {
    id: meter
    property var bars: []
    property bool isOn: true
    property color activeColor
    property bool expandFullWidth: true
    property real maxBarHeight: 16

    readonly property real smallestLevel: 0.14
    readonly property real peakLevel: 0.85
    readonly property color peakColour: Qt.rgba(0.78, 0.98, 0.32, 1)
    readonly property color offColour: Qt.rgba(1, 1, 1, 0.18)
    readonly property real gap: expandFullWidth ? 2.2 : 2
    readonly property int count: bars ? bars.length : 0

    function level(value) {
        if (!isOn) return smallestLevel
        if (typeof value !== "number" || isNaN(value)) return 1
        return Math.min(1, Math.max(smallestLevel, value))
    }
    function barColour(value) {
        if (!isOn) return offColour
        return level(value) >= peakLevel ? peakColour : activeColor
    }

    implicitWidth: expandFullWidth ? 0 : count * 3 + Math.max(0, count - 1) * gap
    implicitHeight: maxBarHeight
    height: maxBarHeight

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: meter.gap
        Repeater {
            model: meter.count
            Rectangle {
                required property int index
                readonly property real value: meter.bars[index]
                objectName: "meterBar"
                width: meter.expandFullWidth ? Math.max(0, (meter.width - meter.gap * (meter.count - 1)) / meter.count) : 3
                height: Math.max(meter.level(value) * meter.maxBarHeight, 2.4)
                y: row.height - height
                radius: width / 2
                color: meter.barColour(value)
                Behavior on height { NumberAnimation { duration: 70; easing.type: Easing.OutQuad } }
                Behavior on color { ColorAnimation { duration: 70; easing.type: Easing.OutQuad } }
            }
        }
    }
}
