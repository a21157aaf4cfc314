import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The save and naming tab: the interface language, where files go, in
// which formats, and how they are named, with the model's previews of the
// next names. Every control writes its setting in the model at once.
ColumnLayout {
    id: tab
    required property ViewModelBridge vm

    readonly property color secondary: BarPalette.white(0.55)
    readonly property color cyan: BarPalette.systemCyan
    readonly property color systemGreen: Qt.rgba(0.19, 0.82, 0.35, 1)
    readonly property color previewGreen: Qt.rgba(0.32, 0.96, 0.52, 1)

    spacing: 16

    SaveNamingTabState {
        id: naming
        model: tab.vm.model
    }

    component CardTitle: RowLayout {
        id: cardTitle
        property string symbol
        property string text
        spacing: 7
        SymbolImage {
            name: cardTitle.symbol
            size: 14
            color: "white"
        }
        ReadableText {
            objectName: "title"
            Layout.fillWidth: true
            text: cardTitle.text
            font.pixelSize: 13
            font.bold: true
            color: "white"
            wrapMode: Text.WordWrap
        }
    }

    // A label, a flexible space and a control at the far end.
    component LabelledRow: RowLayout {
        property alias label: labelText.text
        Layout.fillWidth: true
        spacing: 10
        ReadableText {
            id: labelText
            objectName: "label"
            Layout.fillWidth: true
            font.pixelSize: 12
            color: "white"
            wrapMode: Text.WordWrap
        }
    }

    // A pop-up picker without its own label; it shows no entry while the
    // model's value is none of them.
    component Picker: ComboBox {
        id: picker
        // Named by the row's label.
        Accessible.name: parent.label ?? displayText
        Layout.preferredWidth: 360
        font.pixelSize: 12
        background: Rectangle {
            implicitHeight: 28
            radius: 6
            color: BarPalette.white(picker.down ? 0.14 : 0.08)
            border.width: 1
            border.color: BarPalette.white(0.15)
        }
    }

    SettingsCard {
        objectName: "languageCard"
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            CardTitle {
                symbol: "globe"
                text: naming.languageTitle
            }
            Item { Layout.fillWidth: true }
            ReadableText {
                objectName: "hint"
                text: naming.languageHint
                font.pixelSize: 11
                color: tab.secondary
            }
            LanguageSwitchPill { vm: tab.vm }
        }
    }

    SettingsCard {
        objectName: "folderCard"
        CardTitle {
            symbol: "folder.fill"
            text: naming.folderTitle
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                ReadableText {
                    objectName: "folderCaption"
                    text: naming.folderCaption
                    font.pixelSize: 11
                    color: tab.secondary
                }
                ReadableText {
                    objectName: "folderPath"
                    Layout.fillWidth: true
                    text: naming.folderPath
                    font.family: "monospace"
                    font.pixelSize: 12
                    color: "white"
                    elide: Text.ElideMiddle
                }
            }
            SettingsButton {
                objectName: "chooseFolderButton"
                symbol: "folder.badge.plus"
                prominent: true
                text: naming.chooseFolderText
                onClicked: naming.chooseFolder()
            }
            SettingsButton {
                objectName: "openFolderButton"
                symbol: "arrow.up.forward.app"
                text: naming.openFolderText
                onClicked: naming.openFolder()
            }
        }
        CheckBox {
            id: dateSubfolders
            objectName: "dateSubfolderToggle"
            Accessible.name: text
            Layout.fillWidth: true
            text: naming.dateSubfolderText
            checked: naming.useDateSubfolder
            font.pixelSize: 12
            indicator: Rectangle {
                x: dateSubfolders.leftPadding
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 16
                implicitHeight: 16
                radius: 4
                color: dateSubfolders.checked ? dateSubfolders.palette.highlight : BarPalette.white(0.08)
                border.width: dateSubfolders.checked ? 0 : 1
                border.color: BarPalette.white(0.35)
                SymbolImage {
                    anchors.centerIn: parent
                    visible: dateSubfolders.checked
                    name: "checkmark"
                    size: 13
                    color: "white"
                }
            }
            contentItem: Text {
                leftPadding: dateSubfolders.indicator.width + dateSubfolders.spacing
                text: dateSubfolders.text
                font: dateSubfolders.font
                color: "white"
                wrapMode: Text.WordWrap
                verticalAlignment: Text.AlignVCenter
            }
            onToggled: naming.useDateSubfolder = checked
        }
    }

    SettingsCard {
        objectName: "formatsCard"
        outline: BarPalette.faded(tab.cyan, 0.28)
        CardTitle {
            symbol: "doc.badge.gearshape.fill"
            text: naming.formatsTitle
        }
        LabelledRow {
            label: naming.videoFormatLabel
            Picker {
                objectName: "videoFormatPicker"
                model: naming.videoFormatOptions
                currentIndex: naming.videoFormatIndex
                onActivated: (index) => naming.chooseVideoFormat(index)
            }
        }
        LabelledRow {
            label: naming.imageFormatLabel
            Picker {
                objectName: "imageFormatPicker"
                model: naming.imageFormatOptions
                currentIndex: naming.imageFormatIndex
                onActivated: (index) => naming.chooseImageFormat(index)
            }
        }
    }

    SettingsCard {
        objectName: "namingCard"
        CardTitle {
            symbol: "textformat.123"
            text: naming.namingTitle
        }
        LabelledRow {
            label: naming.prefixLabel
            TextField {
                objectName: "prefixField"
                Accessible.name: naming.prefixLabel
                Layout.preferredWidth: 260
                text: naming.prefix
                placeholderText: naming.prefixPlaceholder
                font.pixelSize: 12
                background: Rectangle {
                    implicitHeight: 28
                    radius: 6
                    color: BarPalette.white(0.06)
                    border.width: 1
                    border.color: parent.activeFocus ? palette.highlight : BarPalette.white(0.2)
                }
                onTextEdited: naming.prefix = text
            }
        }
        LabelledRow {
            label: naming.patternLabel
            Picker {
                objectName: "patternPicker"
                model: naming.patternOptions
                currentIndex: naming.patternIndex
                onActivated: (index) => naming.chooseNamingPattern(index)
            }
        }
        RowLayout {
            objectName: "sequenceRow"
            Layout.fillWidth: true
            visible: naming.showsSequenceRow
            spacing: 10
            ReadableText {
                objectName: "sequenceText"
                Layout.fillWidth: true
                text: naming.sequenceText
                font.pixelSize: 11
                color: tab.secondary
                wrapMode: Text.WordWrap
            }
            SettingsButton {
                objectName: "resetSequenceButton"
                text: naming.resetSequenceText
                textSize: 11
                onClicked: naming.resetSequence()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: BarPalette.white(0.1)
        }
        Rectangle {
            objectName: "previewBox"
            Layout.fillWidth: true
            implicitHeight: previews.implicitHeight + 20
            radius: 9
            color: BarPalette.black(0.32)
            ColumnLayout {
                id: previews
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 5
                ReadableText {
                    objectName: "previewCaption"
                    text: naming.previewCaption
                    font.pixelSize: 11
                    color: tab.secondary
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    SymbolImage {
                        name: "video.fill"
                        size: 12
                        color: tab.systemGreen
                    }
                    ReadableText {
                        objectName: "videoPreview"
                        Layout.fillWidth: true
                        text: naming.videoPreview
                        font.family: "monospace"
                        font.pixelSize: 12
                        font.bold: true
                        color: tab.previewGreen
                        elide: Text.ElideMiddle
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    SymbolImage {
                        name: "photo.fill"
                        size: 12
                        color: tab.cyan
                    }
                    ReadableText {
                        objectName: "screenshotPreview"
                        Layout.fillWidth: true
                        text: naming.screenshotPreview
                        font.family: "monospace"
                        font.pixelSize: 12
                        color: BarPalette.white(0.8)
                        elide: Text.ElideMiddle
                    }
                }
            }
        }
    }
}
