import QtQuick
import Brivora.Ui

// The sound auto-record, schedule, live and annotate buttons: each a tall
// tile with an icon over a one-line label, coloured by its state.
Row {
    id: section
    required property QtObject vm

    objectName: "scheduleButtonSection"
    spacing: 6

    AutomationSectionState {
        id: automation
        model: section.vm
    }

    // Every button's build; `trailing` follows the icon on its line.
    component TallButton: PlainButton {
        id: tall
        property string symbol
        property string label
        property int labelWeight: Font.DemiBold
        property real minimumWidth
        property color foreground
        property color fill
        property color stroke
        property Component trailing

        text: label
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        implicitWidth: Math.max(minimumWidth, labelColumn.implicitWidth + 16)
        implicitHeight: 44
        background: Rectangle {
            radius: 12
            color: tall.fill
            border.width: 1.2
            border.color: tall.stroke
        }
        contentItem: Item {
            Column {
                id: labelColumn
                anchors.centerIn: parent
                spacing: 3
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 3
                    SymbolImage {
                        objectName: "symbol"
                        anchors.verticalCenter: parent.verticalCenter
                        name: tall.symbol
                        size: 13.5
                        color: tall.foreground
                    }
                    Loader {
                        anchors.verticalCenter: parent.verticalCenter
                        active: tall.trailing !== null
                        sourceComponent: tall.trailing
                    }
                }
                Text {
                    objectName: "label"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: tall.label
                    font.pixelSize: 11
                    font.weight: tall.labelWeight
                    color: tall.foreground
                }
            }
        }
    }

    TallButton {
        objectName: "aiSoundAutoButton"
        minimumWidth: 64
        symbol: automation.aiSymbol
        label: automation.aiText
        foreground: automation.aiArmed ? Qt.rgba(0.82, 0.68, 1.0, 1) : BarPalette.white(0.88)
        fill: automation.aiArmed ? Qt.rgba(0.36, 0.18, 0.62, 0.62) : BarPalette.white(0.08)
        stroke: automation.aiArmed ? Qt.rgba(0.72, 0.52, 1.0, 1) : BarPalette.white(0.12)
        helpText: automation.aiHelp
        onClicked: automation.toggleSoundAutoRecord()
    }

    TallButton {
        objectName: "scheduleButton"
        minimumWidth: 66
        symbol: automation.scheduleSymbol
        label: automation.scheduleText
        foreground: automation.scheduleArmed ? Qt.rgba(0.3, 0.95, 0.48, 1) : BarPalette.white(0.85)
        fill: automation.scheduleArmed ? Qt.rgba(0.14, 0.42, 0.22, 0.55) : BarPalette.white(0.08)
        stroke: automation.scheduleArmed ? Qt.rgba(0.24, 0.88, 0.4, 1) : BarPalette.white(0.12)
        trailing: automation.scheduleArmed ? slotCountBadge : null
        helpText: automation.scheduleHelp
        onClicked: automation.toggleScheduleWindow()
    }

    Component {
        id: slotCountBadge
        Rectangle {
            objectName: "slotCountBadge"
            implicitWidth: countText.implicitWidth + 8
            implicitHeight: countText.implicitHeight + 2
            radius: height / 2
            color: Qt.rgba(0.2, 0.84, 0.35, 1)
            Text {
                id: countText
                objectName: "slotCount"
                anchors.centerIn: parent
                text: automation.enabledSlotCount
                font.pixelSize: 10
                font.bold: true
                color: "black"
            }
        }
    }

    TallButton {
        readonly property bool streaming: automation.liveLook === "streaming"
        readonly property bool drawerOpen: automation.liveLook === "drawerOpen"
        readonly property color roseBorder: Qt.rgba(1.0, 0.45, 0.5, 0.9)

        objectName: "liveButton"
        minimumWidth: 58
        symbol: automation.liveSymbol
        label: automation.liveText
        labelWeight: Font.Bold
        foreground: streaming ? "white" : drawerOpen ? Qt.rgba(1.0, 0.48, 0.52, 1) : BarPalette.white(0.88)
        fill: streaming ? Qt.rgba(0.9, 0.16, 0.24, 1)
            : drawerOpen ? Qt.rgba(0.5, 0.14, 0.22, 0.7) : BarPalette.white(0.08)
        stroke: streaming || drawerOpen ? roseBorder : BarPalette.white(0.12)
        trailing: streaming ? liveDot : null
        helpText: automation.liveHelp
        onClicked: automation.toggleLiveDrawer()
    }

    Component {
        id: liveDot
        Rectangle {
            objectName: "liveDot"
            implicitWidth: 5
            implicitHeight: 5
            radius: 2.5
            color: "white"
        }
    }

    TallButton {
        objectName: "annotateButton"
        minimumWidth: 58
        symbol: automation.annotateSymbol
        label: automation.annotateText
        foreground: automation.annotateLit ? BarPalette.systemYellow : BarPalette.white(0.88)
        fill: automation.annotateLit ? Qt.rgba(0.48, 0.36, 0.08, 0.62) : BarPalette.white(0.08)
        stroke: automation.annotateLit ? BarPalette.faded(BarPalette.systemYellow, 0.8) : BarPalette.white(0.12)
        helpText: automation.annotateHelp
        onClicked: automation.togglePresentationDrawer()
    }
}
