import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The volume mixer's second card: how loud the picked window's application
// is heard, with its presets and slider; without a picked window, the notice
// that leads to picking one.
AudioMixerCard {
    id: card
    required property AudioMixerWindowState mixer
    readonly property color listenBlue: Qt.rgba(0.32, 0.86, 0.98, 1)
    readonly property color secondary: BarPalette.white(0.55)
    readonly property color cyan: Qt.rgba(0.39, 0.82, 1.0, 1)

    rowSpacing: 11
    color: BarPalette.white(0.05)
    border.color: BarPalette.faded(cyan, 0.35)
    symbol: "headphones"
    title: mixer.listening.title
    titleSize: 15
    titleColour: listenBlue
    showsStatus: mixer.listensToWindow
    status: mixer.listeningStatus
    statusSize: 14
    statusColour: mixer.listeningInFull ? secondary : listenBlue

    RowLayout {
        objectName: "targetRow"
        visible: card.mixer.listensToWindow
        Layout.fillWidth: true
        spacing: 8
        SymbolImage {
            name: "checkmark.circle.fill"
            size: 13
            color: Qt.rgba(0.25, 0.92, 0.46, 1)
        }
        ReadableText {
            objectName: "targetApp"
            text: card.mixer.targetAppText
            font.pixelSize: 13
            font.bold: true
            color: "white"
        }
        ReadableText {
            Layout.fillWidth: true
            text: card.mixer.otherAppsNote
            elide: Text.ElideRight
            font.pixelSize: 11
            color: card.secondary
        }
    }
    Row {
        id: listenPresets
        readonly property var symbols: ["speaker.slash.fill", "speaker.wave.1.fill", "speaker.wave.2.fill",
                                        "speaker.wave.3.fill"]
        visible: card.mixer.listensToWindow
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: card.mixer.listening.chips
            AudioMixerPresetButton {
                required property int index
                required property var modelData
                objectName: "listeningPreset"
                width: (listenPresets.width - listenPresets.spacing * 3) / 4
                title: modelData.title
                symbol: listenPresets.symbols[index]
                active: modelData.selected
                onClicked: card.mixer.listening.choosePreset(index)
            }
        }
    }
    TintedSlider {
        Layout.fillWidth: true
        objectName: "listeningSlider"
        Accessible.name: card.title
        visible: card.mixer.listensToWindow
        from: 0
        to: card.mixer.listening.maximum
        value: card.mixer.listening.level
        tint: card.cyan
        onMoved: card.mixer.listening.setLevel(value)
    }
    Rectangle {
        objectName: "windowModeNotice"
        visible: !card.mixer.listensToWindow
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
                ReadableText {
                    objectName: "noticeTitle"
                    text: card.mixer.noticeTitle
                    font.pixelSize: 13
                    font.bold: true
                    color: BarPalette.systemOrange
                }
                ReadableText {
                    objectName: "noticeText"
                    Layout.fillWidth: true
                    text: card.mixer.noticeText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: card.secondary
                }
            }
            PlainButton {
                objectName: "pickWindowButton"
                implicitWidth: pickLabel.implicitWidth + 24
                implicitHeight: pickLabel.implicitHeight + 12
                text: card.mixer.pickWindowText
                background: Rectangle {
                    radius: 7
                    color: card.cyan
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
                            text: card.mixer.pickWindowText
                            font.pixelSize: 13
                            font.bold: true
                            color: "white"
                        }
                    }
                }
                onClicked: card.mixer.pickWindow()
            }
        }
    }
}
