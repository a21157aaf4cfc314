import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The stand-alone volume mixer: a header with the system-audio meter over
// three cards, the recording gain, the listening level of the picked
// window's application and the speakers' volume. Holds no state: everything
// follows the model, and the hosting window fits itself to this item's
// implicit size.
Rectangle {
    id: view
    required property ViewModelBridge vm
    // The speakers' volume is read afresh each time the window comes on
    // screen; nothing polls it while the window stays open.
    readonly property bool onScreen: Window.visibility !== Window.Hidden

    readonly property color recordingGreen: Qt.rgba(0.28, 0.94, 0.48, 1)
    readonly property color listenBlue: Qt.rgba(0.32, 0.86, 0.98, 1)
    readonly property color secondary: BarPalette.white(0.55)
    readonly property color cyan: Qt.rgba(0.39, 0.82, 1.0, 1)
    readonly property color green: Qt.rgba(0.19, 0.82, 0.35, 1)
    readonly property color accentBlue: Qt.rgba(0.04, 0.52, 1.0, 1)

    implicitWidth: 590
    implicitHeight: parts.implicitHeight + 40
    color: Qt.rgba(0.118, 0.118, 0.125, 1)

    onOnScreenChanged: if (onScreen) mixer.refreshSpeakerVolume()

    AudioMixerWindowState {
        id: mixer
        model: view.vm.model
    }

    component Card: Rectangle {
        default property alias rows: column.data
        property alias rowSpacing: column.spacing

        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 28
        radius: 12
        border.width: 1
        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 14
        }
    }

    // A card's title with its symbol, and its level at the far end.
    component TitleRow: RowLayout {
        id: titleRow
        property string symbol
        property string title
        property int titleSize
        property color titleColour
        property bool showsStatus: true
        property string status
        property int statusSize
        property color statusColour

        Layout.fillWidth: true
        spacing: 8
        SymbolImage {
            name: titleRow.symbol
            size: titleRow.titleSize
            color: titleRow.titleColour
        }
        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: titleRow.title
            wrapMode: Text.WordWrap
            font.pixelSize: titleRow.titleSize
            font.bold: true
            color: titleRow.titleColour
        }
        Text {
            objectName: "status"
            visible: titleRow.showsStatus
            text: titleRow.status
            font.pixelSize: titleRow.statusSize
            font.bold: true
            font.family: "monospace"
            color: titleRow.statusColour
        }
    }

    // A preset of cards 1 and 3: a capsule, recording green while lit.
    component PresetChip: PlainButton {
        id: chip
        property string title
        property bool isSelected

        text: title
        implicitWidth: chipLabel.implicitWidth + 18
        implicitHeight: chipLabel.implicitHeight + 10
        background: Rectangle {
            radius: height / 2
            color: chip.isSelected ? view.recordingGreen : BarPalette.white(0.1)
        }
        contentItem: Text {
            id: chipLabel
            objectName: "label"
            text: chip.title
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: chip.isSelected ? "black" : BarPalette.white(0.85)
        }
    }

    // A preset of card 2: icon and title on a rounded rectangle, blue while
    // lit, as wide as it is given.
    component PresetActionButton: PlainButton {
        id: presetButton
        property string title
        property string symbol
        property bool active
        readonly property color foreground: active ? "black" : "white"

        text: title
        implicitWidth: presetLabel.implicitWidth + 20
        implicitHeight: presetLabel.implicitHeight + 14
        background: Rectangle {
            radius: 9
            color: presetButton.active ? Qt.rgba(0.35, 0.90, 1.00, 1) : BarPalette.white(0.09)
        }
        contentItem: Item {
            Row {
                id: presetLabel
                anchors.centerIn: parent
                spacing: 4
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: presetButton.symbol
                    size: 11
                    color: presetButton.foreground
                }
                Text {
                    objectName: "label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: presetButton.title
                    font.pixelSize: 12
                    font.bold: true
                    color: presetButton.foreground
                }
            }
        }
    }

    ColumnLayout {
        id: parts
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 16

        RowLayout {
            objectName: "headerBar"
            Layout.fillWidth: true
            spacing: 12

            Canvas {
                // A rounded square with a diagonal gradient, which a
                // Rectangle's gradient cannot draw.
                implicitWidth: 42
                implicitHeight: 42
                onPaint: {
                    const context = getContext("2d")
                    context.reset()
                    const gradient = context.createLinearGradient(0, 0, width, height)
                    gradient.addColorStop(0, Qt.rgba(0.16, 0.78, 0.45, 1))
                    gradient.addColorStop(1, Qt.rgba(0.10, 0.50, 0.65, 1))
                    context.fillStyle = gradient
                    context.beginPath()
                    context.roundedRect(0, 0, width, height, 12, 12)
                    context.fill()
                }
                SymbolImage {
                    anchors.centerIn: parent
                    name: "slider.horizontal.below.waveform"
                    size: 20
                    color: "white"
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: mixer.title
                    wrapMode: Text.WordWrap
                    font.pixelSize: 16
                    font.bold: true
                    color: "white"
                }
                Text {
                    objectName: "subtitle"
                    Layout.fillWidth: true
                    text: mixer.subtitle
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: view.secondary
                }
            }

            Rectangle {
                implicitWidth: meterBox.implicitWidth + 20
                implicitHeight: meterBox.implicitHeight + 12
                radius: 10
                color: BarPalette.black(0.3)
                Column {
                    id: meterBox
                    anchors.centerIn: parent
                    spacing: 3
                    Text {
                        objectName: "meterCaption"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: mixer.meterCaption
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: view.secondary
                    }
                    LevelMeterBars {
                        objectName: "headerMeter"
                        anchors.horizontalCenter: parent.horizontalCenter
                        bars: mixer.meterBars
                        isOn: mixer.systemAudioOn
                        activeColor: Qt.rgba(0.24, 0.92, 0.44, 1)
                        expandFullWidth: false
                    }
                }
            }
        }

        Card {
            objectName: "recordingGainSection"
            rowSpacing: 11
            color: BarPalette.white(0.05)
            border.color: BarPalette.faded(view.green, 0.3)

            TitleRow {
                symbol: "film.fill"
                title: mixer.recording.title
                titleSize: 15
                titleColour: view.recordingGreen
                status: mixer.recording.valueText
                statusSize: 14
                statusColour: view.recordingGreen
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                SymbolImage {
                    name: "speaker.wave.1.fill"
                    size: 14
                    color: view.secondary
                }
                TintedSlider {
                    Layout.fillWidth: true
                    objectName: "recordingSlider"
                    from: 0
                    to: mixer.recording.maximum
                    stepSize: 0.05
                    snapMode: Slider.SnapAlways
                    value: mixer.recording.level
                    tint: Qt.rgba(0.22, 0.86, 0.42, 1)
                    onMoved: mixer.recording.setLevel(value)
                }
                SymbolImage {
                    name: "speaker.wave.3.fill"
                    size: 14
                    color: view.recordingGreen
                }
            }
            Row {
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: mixer.presetsCaption
                    font.pixelSize: 12
                    color: view.secondary
                }
                Repeater {
                    model: mixer.recording.chips
                    PresetChip {
                        required property int index
                        required property var modelData
                        objectName: "recordingPreset"
                        title: modelData.title
                        isSelected: modelData.selected
                        onClicked: mixer.recording.choosePreset(index)
                    }
                }
            }
        }

        Card {
            objectName: "lectureAppIsolationSection"
            rowSpacing: 11
            color: BarPalette.white(0.05)
            border.color: BarPalette.faded(view.cyan, 0.35)

            TitleRow {
                symbol: "headphones"
                title: mixer.listening.title
                titleSize: 15
                titleColour: view.listenBlue
                showsStatus: mixer.listensToWindow
                status: mixer.listeningStatus
                statusSize: 14
                statusColour: mixer.listeningInFull ? view.secondary : view.listenBlue
            }
            RowLayout {
                objectName: "targetRow"
                visible: mixer.listensToWindow
                Layout.fillWidth: true
                spacing: 8
                SymbolImage {
                    name: "checkmark.circle.fill"
                    size: 13
                    color: Qt.rgba(0.25, 0.92, 0.46, 1)
                }
                Text {
                    objectName: "targetApp"
                    text: mixer.targetAppText
                    font.pixelSize: 13
                    font.bold: true
                    color: "white"
                }
                Text {
                    Layout.fillWidth: true
                    text: mixer.otherAppsNote
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: view.secondary
                }
            }
            Row {
                id: listenPresets
                readonly property var symbols: ["speaker.slash.fill", "speaker.wave.1.fill", "speaker.wave.2.fill",
                                                "speaker.wave.3.fill"]
                visible: mixer.listensToWindow
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: mixer.listening.chips
                    PresetActionButton {
                        required property int index
                        required property var modelData
                        objectName: "listeningPreset"
                        width: (listenPresets.width - listenPresets.spacing * 3) / 4
                        title: modelData.title
                        symbol: listenPresets.symbols[index]
                        active: modelData.selected
                        onClicked: mixer.listening.choosePreset(index)
                    }
                }
            }
            TintedSlider {
                Layout.fillWidth: true
                objectName: "listeningSlider"
                visible: mixer.listensToWindow
                from: 0
                to: mixer.listening.maximum
                value: mixer.listening.level
                tint: view.cyan
                onMoved: mixer.listening.setLevel(value)
            }
            Rectangle {
                objectName: "windowModeNotice"
                visible: !mixer.listensToWindow
                Layout.fillWidth: true
                implicitHeight: noticeRow.implicitHeight + 20
                radius: 10
                color: BarPalette.black(0.25)
                RowLayout {
                    id: noticeRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            objectName: "noticeTitle"
                            text: mixer.noticeTitle
                            font.pixelSize: 13
                            font.bold: true
                            color: BarPalette.systemOrange
                        }
                        Text {
                            objectName: "noticeText"
                            Layout.fillWidth: true
                            text: mixer.noticeText
                            wrapMode: Text.WordWrap
                            font.pixelSize: 12
                            color: view.secondary
                        }
                    }
                    PlainButton {
                        objectName: "pickWindowButton"
                        implicitWidth: pickLabel.implicitWidth + 24
                        implicitHeight: pickLabel.implicitHeight + 12
                        text: mixer.pickWindowText
                        background: Rectangle {
                            radius: 7
                            color: view.cyan
                        }
                        contentItem: Item {
                            Row {
                                id: pickLabel
                                anchors.centerIn: parent
                                spacing: 6
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "macwindow.on.rectangle"
                                    size: 13
                                    color: "white"
                                }
                                Text {
                                    objectName: "label"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: mixer.pickWindowText
                                    font.pixelSize: 13
                                    font.bold: true
                                    color: "white"
                                }
                            }
                        }
                        onClicked: mixer.pickWindow()
                    }
                }
            }
        }

        Card {
            objectName: "speakerVolumeSection"
            rowSpacing: 10
            color: BarPalette.white(0.04)
            border.color: BarPalette.white(0.09)

            TitleRow {
                symbol: "hifispeaker.fill"
                title: mixer.speaker.title
                titleSize: 14
                titleColour: BarPalette.white(0.9)
                status: mixer.speakerStatus
                statusSize: 13
                statusColour: BarPalette.white(0.85)
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                TintedSlider {
                    Layout.fillWidth: true
                    objectName: "speakerSlider"
                    from: 0
                    to: mixer.speaker.maximum
                    value: mixer.speaker.level
                    tint: view.accentBlue
                    onMoved: mixer.speaker.setLevel(value)
                }
                Repeater {
                    model: mixer.speaker.chips
                    PresetChip {
                        required property int index
                        required property var modelData
                        objectName: "speakerPreset"
                        title: modelData.title
                        isSelected: modelData.selected
                        onClicked: mixer.speaker.choosePreset(index)
                    }
                }
            }
        }
    }
}
