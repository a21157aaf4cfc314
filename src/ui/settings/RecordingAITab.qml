import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The settings window's recording and AI tab: the sound trigger's settings,
// the frame rate and codec of the next recording, the watermark, and the
// terms. It keeps nothing; every control shows the model's value and only
// the user's own change writes one.
SettingsTabPane {
    id: tab
    required property ViewModelBridge vm

    readonly property color lightPurple: Qt.rgba(0.72, 0.56, 1.0, 1)
    readonly property color purple: Qt.rgba(0.62, 0.42, 1.0, 1)
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)

    RecordingAITabState {
        id: recording
        model: tab.vm.model
    }

    contentHeight: parts.implicitHeight

    // One of the two frame-rate buttons.
    component FpsButton: AbstractButton {
        id: fpsButton
        property bool selected
        Accessible.name: text
        font.pixelSize: 12
        font.bold: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 7
        bottomPadding: 7
        contentItem: Text {
            text: fpsButton.text
            font: fpsButton.font
            color: fpsButton.selected ? "white" : Qt.rgba(1, 1, 1, 0.68)
        }
        background: Rectangle {
            radius: 9
            color: fpsButton.selected ? "#0a84ff" : Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
            border.color: fpsButton.selected ? Qt.rgba(1, 1, 1, 0.28) : Qt.rgba(1, 1, 1, 0.1)
        }
    }

    component Caption: ReadableText {
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "white"
    }

    contentItem: ColumnLayout {
        id: parts
        spacing: 16

        SettingsCard {
            objectName: "soundTriggerCard"
            inset: 15
            rowSpacing: 12
            outline: Qt.rgba(0.62, 0.42, 1.0, 0.35)

            RowLayout {
                Layout.fillWidth: true
                SymbolImage { name: "sparkles"; size: 15; color: tab.lightPurple }
                ReadableText {
                    text: recording.texts.triggerTitle
                    font.pixelSize: 15
                    font.bold: true
                    color: tab.lightPurple
                    Layout.fillWidth: true
                }
                TintedSwitch {
                    objectName: "armedSwitch"
                    tint: tab.purple
                    text: recording.armedText
                    checked: recording.armed
                    onToggled: recording.setArmed(checked)
                }
            }
            ReadableText {
                text: recording.texts.triggerDescription
                font.pixelSize: 12
                color: tab.secondary
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.12) }
            RowLayout {
                Layout.fillWidth: true
                Caption { text: recording.texts.silenceCaption; Layout.fillWidth: true }
                OptionPicker {
                    objectName: "silencePicker"
                    Layout.preferredWidth: 280
                    options: recording.silenceOptions
                    currentIndex: recording.silenceIndex
                    onActivated: index => recording.chooseSilence(index)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Caption { text: recording.texts.holdCaption }
                    ReadableText {
                        text: recording.texts.holdDescription
                        font.pixelSize: 11
                        color: tab.secondary
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
                OptionPicker {
                    objectName: "holdPicker"
                    Layout.preferredWidth: 250
                    options: recording.holdOptions
                    currentIndex: recording.holdIndex
                    onActivated: index => recording.chooseHold(index)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Caption { text: recording.texts.sensitivityCaption; Layout.fillWidth: true }
                ReadableText { text: recording.texts.sensitive; font.pixelSize: 12; color: tab.secondary }
                TintedSlider {
                    objectName: "sensitivitySlider"
                    Accessible.name: recording.texts.sensitivityCaption
                    Layout.preferredWidth: 160
                    tint: tab.purple
                    from: recording.lowestThreshold
                    to: recording.highestThreshold
                    value: recording.threshold
                    onMoved: recording.setThreshold(value)
                }
                ReadableText { text: recording.texts.insensitive; font.pixelSize: 12; color: tab.secondary }
            }
        }

        SettingsCard {
            objectName: "videoCard"
            inset: 15
            rowSpacing: 12
            outline: Qt.rgba(1, 1, 1, 0.09)

            RowLayout {
                SymbolImage { name: "film.stack"; size: 15; color: "white" }
                ReadableText { text: recording.texts.videoTitle; font.pixelSize: 15; font.bold: true; color: "white" }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Caption { text: recording.texts.fpsCaption; Layout.fillWidth: true }
                RowLayout {
                    spacing: 6
                    FpsButton {
                        objectName: "fps30Button"
                        text: recording.texts.fps30
                        selected: recording.fps === 30
                        onClicked: recording.chooseFps(30)
                    }
                    FpsButton {
                        objectName: "fps60Button"
                        text: recording.texts.fps60
                        selected: recording.fps === 60
                        onClicked: recording.chooseFps(60)
                    }
                }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                CheckBox {
                    id: hevcBox
                    objectName: "hevcCheckBox"
                    Accessible.name: text
                    text: recording.texts.hevc
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    checked: recording.useHEVC
                    onToggled: recording.setUseHEVC(checked)
                    Layout.fillWidth: true
                    contentItem: Text {
                        leftPadding: hevcBox.indicator.width + hevcBox.spacing
                        text: hevcBox.text
                        font: hevcBox.font
                        color: "white"
                        wrapMode: Text.Wrap
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                ReadableText {
                    objectName: "hevcHint"
                    text: recording.texts.hevcHint
                    font.pixelSize: 11
                    color: tab.secondary
                    leftPadding: hevcBox.indicator.width + hevcBox.spacing + hevcBox.leftPadding
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }

        WatermarkCard { vm: tab.vm }

        RowLayout {
            Layout.fillWidth: true
            SettingsButton {
                objectName: "termsButton"
                symbol: "doc.text.magnifyingglass"
                text: recording.texts.terms
                onClicked: recording.openTerms()
            }
            Item { Layout.fillWidth: true }
        }
    }
}
