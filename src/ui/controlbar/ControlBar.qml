import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The control bar: a small capsule while collapsed; otherwise the banner row
// over the frosted card that holds the sections and, below them, the open
// drawer. Holds no state: everything follows the model, and the hosting
// panel fits itself to this item's implicit size.
Item {
    id: bar
    required property QtObject vm
    readonly property Item form: barState.collapsed ? collapsedForm : fullForm

    implicitWidth: form.implicitWidth + 20
    implicitHeight: form.implicitHeight + 12

    ControlBarState {
        id: barState
        model: bar.vm
    }

    component GlassDivider: Rectangle {
        implicitWidth: 1
        implicitHeight: 36
        color: BarPalette.white(0.14)
    }

    CollapsedMenuButton {
        id: collapsedForm
        anchors.centerIn: parent
        visible: barState.collapsed
        frame: barState
    }

    Column {
        id: fullForm
        objectName: "fullControlBar"
        anchors.centerIn: parent
        visible: !barState.collapsed
        spacing: 8

        ControlBarBanner {
            anchors.horizontalCenter: parent.horizontalCenter
            frame: barState
        }

        Item {
            id: card
            objectName: "card"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: cardContent.implicitWidth + 32
            implicitHeight: cardContent.implicitHeight + 22

            FrostedGlassMaterial {
                anchors.fill: parent
                cornerRadius: 24
            }
            Rectangle {
                anchors.fill: parent
                radius: 24
                color: BarPalette.black(0.38)
            }
            Canvas {
                // A 1-pt outline fading from top to bottom.
                anchors.fill: parent
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    const context = getContext("2d")
                    context.reset()
                    const gradient = context.createLinearGradient(0, 0, 0, height)
                    gradient.addColorStop(0, Qt.rgba(1, 1, 1, 0.32))
                    gradient.addColorStop(1, Qt.rgba(1, 1, 1, 0.08))
                    context.strokeStyle = gradient
                    context.lineWidth = 1
                    context.beginPath()
                    context.roundedRect(0.5, 0.5, width - 1, height - 1, 23.5, 23.5)
                    context.stroke()
                }
            }

            ColumnLayout {
                id: cardContent
                anchors.centerIn: parent
                spacing: 10

                Row {
                    objectName: "mainRow"
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 11

                    CaptureTargetSection {
                        anchors.verticalCenter: parent.verticalCenter
                        vm: bar.vm
                    }
                    GlassDivider { anchors.verticalCenter: parent.verticalCenter }
                    AudioSection {
                        anchors.verticalCenter: parent.verticalCenter
                        vm: bar.vm
                    }
                    GlassDivider { anchors.verticalCenter: parent.verticalCenter }
                    ScheduleButtonSection {
                        anchors.verticalCenter: parent.verticalCenter
                        vm: bar.vm
                    }
                    GlassDivider { anchors.verticalCenter: parent.verticalCenter }
                    RecordingSection {
                        anchors.verticalCenter: parent.verticalCenter
                        vm: bar.vm
                    }
                    IconTile {
                        objectName: "collapseTile"
                        anchors.verticalCenter: parent.verticalCenter
                        tileWidth: 44
                        symbol: "chevron.down"
                        symbolSize: 12
                        caption: barState.hideText
                        helpText: barState.collapseHelp
                        onClicked: barState.collapse()
                    }
                }

                // The open drawer's place: the drawer's own view fills it.
                Rectangle {
                    objectName: "drawerRule"
                    visible: barState.openDrawer !== "none"
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: BarPalette.white(0.13)
                }

                RowLayout {
                    objectName: "expandedAudioSlidersRow"
                    Layout.fillWidth: true
                    visible: barState.openDrawer === "audioMixer"
                    spacing: 10
                    AudioMixerDrawer {
                        Layout.fillWidth: true
                        vm: bar.vm
                    }
                    CollapseDrawerButton { frame: barState }
                }
                RowLayout {
                    objectName: "expandedMicrophoneRow"
                    Layout.fillWidth: true
                    visible: barState.openDrawer === "microphone"
                    spacing: 10
                    MicrophoneDrawer {
                        Layout.fillWidth: true
                        vm: bar.vm
                    }
                    CollapseDrawerButton { frame: barState }
                }
                // Its broadcast group takes the card's width the other items leave.
                RowLayout {
                    objectName: "expandedLiveStreamRow"
                    Layout.fillWidth: true
                    visible: barState.openDrawer === "liveStream"
                    spacing: 10
                    LiveStreamDrawer {
                        Layout.fillWidth: true
                        vm: bar.vm
                    }
                    CollapseDrawerButton { frame: barState }
                }
                PresentationDrawer {
                    objectName: "expandedPresentationRow"
                    Layout.fillWidth: true
                    visible: barState.openDrawer === "presentation"
                    vm: bar.vm
                    frame: barState
                }
            }
        }
    }
}
