import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The library window: a header with the save folder and free space, the
// list of saved media on the left and the inspector with its cards for the
// chosen file on the right, with the feedback line under the cards. Its
// state is the shell's, kept with the window.
Rectangle {
    id: view
    required property ViewModelBridge vm
    required property LibraryWindowState library
    readonly property bool onScreen: Window.visibility !== Window.Hidden
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)
    readonly property color accent: "#0a84ff"

    implicitWidth: 820
    implicitHeight: 610
    color: Qt.rgba(0.118, 0.118, 0.125, 1)

    // Each time it comes on screen the list is scanned and its newest file chosen.
    onOnScreenChanged: if (onScreen) library.appeared()

    function categorySymbol(category) {
        return { video: "video.fill", audio: "waveform.circle.fill", image: "photo.fill",
                 gif: "sparkles.rectangle.stack.fill" }[category]
    }
    function categoryColour(category) {
        return { video: Qt.rgba(0.2, 0.78, 0.95, 1), audio: Qt.rgba(0.0, 0.78, 0.75, 1),
                 image: Qt.rgba(0.2, 0.78, 0.35, 1), gif: Qt.rgba(1.0, 0.58, 0.0, 1) }[category]
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "header"
            Layout.fillWidth: true
            implicitHeight: 66
            color: Qt.rgba(0, 0, 0, 0.22)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 10
                Rectangle {
                    implicitWidth: 42
                    implicitHeight: 42
                    radius: 10
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#2f7cf6" }
                        GradientStop { position: 1; color: "#8a4bf0" }
                    }
                    SymbolImage { anchors.centerIn: parent; name: "film.stack.fill"; size: 20; color: "white" }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    ReadableText {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: view.library.title
                        elide: Text.ElideRight
                        font.bold: true
                        font.pixelSize: 14
                        color: "white"
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        ReadableText {
                            objectName: "folder"
                            Layout.fillWidth: true
                            Layout.maximumWidth: implicitWidth
                            text: view.library.folderText
                            elide: Text.ElideMiddle
                            font.pixelSize: 11
                            color: view.secondary
                        }
                        Text { text: "•"; font.pixelSize: 11; color: view.secondary }
                        Row {
                            objectName: "freeSpace"
                            readonly property color tint: view.library.isDiskSpaceLow ? Qt.rgba(1.0, 0.62, 0.04, 1)
                                                                                     : Qt.rgba(0.2, 0.84, 0.4, 1)
                            spacing: 4
                            SymbolImage {
                                name: view.library.isDiskSpaceLow ? "externaldrive.badge.exclamationmark" : "internaldrive"
                                size: 12
                                color: parent.tint
                            }
                            ReadableText {
                                objectName: "text"
                                text: view.library.freeSpaceText
                                font.pixelSize: 11
                                color: parent.tint
                            }
                        }
                    }
                }
                LibraryButton {
                    objectName: "refreshButton"
                    symbol: "arrow.clockwise"
                    text: view.library.refreshText
                    onClicked: view.library.refresh()
                }
                LibraryButton {
                    objectName: "openFolderButton"
                    symbol: "folder"
                    text: view.library.openFolderText
                    onClicked: view.library.openFolder()
                }
                LanguageSwitchPill { vm: view.vm }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.1) }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Rectangle {
                objectName: "listPane"
                Layout.preferredWidth: 295
                Layout.fillHeight: true
                color: Qt.rgba(0, 0, 0, 0.16)
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 8
                    ReadableText {
                        objectName: "listTitle"
                        text: view.library.listTitle
                        font.bold: true
                        font.pixelSize: 12
                        color: view.secondary
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.1) }
                    ColumnLayout {
                        objectName: "emptyList"
                        visible: view.library.rows.length === 0
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Item { Layout.fillHeight: true }
                        SymbolImage {
                            Layout.alignment: Qt.AlignHCenter
                            name: "tray"
                            size: 36
                            color: view.secondary
                        }
                        ReadableText {
                            objectName: "text"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: view.library.emptyListText
                            font.pixelSize: 12
                            color: view.secondary
                        }
                        Item { Layout.fillHeight: true }
                    }
                    ListView {
                        objectName: "mediaList"
                        visible: view.library.rows.length > 0
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        spacing: 5
                        model: view.library.rows
                        ScrollBar.vertical: ScrollBar {}
                        delegate: AbstractButton {
                            id: row
                            required property var modelData
                            readonly property string entryId: modelData.id
                            readonly property bool shown: modelData.shown
                            objectName: "mediaRow"
                            width: ListView.view.width
                            implicitHeight: 46
                            // Read as one line: the name, size, date and the subtitle badge.
                            Accessible.name: [modelData.filename, modelData.sizeText, modelData.dateText,
                                              modelData.hasSrt ? "SRT" : ""].filter(part => part !== "").join(", ")
                            onClicked: view.library.selectEntry(entryId)
                            background: Rectangle {
                                radius: 8
                                color: row.shown ? Qt.rgba(0.04, 0.52, 1.0, 0.32) : Qt.rgba(1, 1, 1, 0.03)
                                border.width: row.shown ? 1 : 0
                                border.color: Qt.rgba(0.04, 0.52, 1.0, 0.8)
                            }
                            contentItem: RowLayout {
                                spacing: 6
                                Item {
                                    Layout.preferredWidth: 24
                                    Layout.fillHeight: true
                                    SymbolImage {
                                        anchors.centerIn: parent
                                        name: view.categorySymbol(row.modelData.category)
                                        size: 17
                                        color: view.categoryColour(row.modelData.category)
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        objectName: "filename"
                                        Layout.fillWidth: true
                                        text: row.modelData.filename
                                        elide: Text.ElideMiddle
                                        font.pixelSize: 12
                                        font.weight: Font.DemiBold
                                        color: "white"
                                    }
                                    Row {
                                        spacing: 5
                                        Text {
                                            objectName: "size"
                                            text: row.modelData.sizeText
                                            font.family: "monospace"
                                            font.pixelSize: 10
                                            color: view.secondary
                                        }
                                        Text { text: "·"; font.pixelSize: 10; color: view.secondary }
                                        Text {
                                            objectName: "date"
                                            text: row.modelData.dateText
                                            font.pixelSize: 10
                                            color: view.secondary
                                        }
                                        Rectangle {
                                            objectName: "srtBadge"
                                            visible: row.modelData.hasSrt
                                            implicitWidth: badge.implicitWidth + 10
                                            implicitHeight: badge.implicitHeight + 2
                                            radius: height / 2
                                            color: Qt.rgba(0.69, 0.32, 0.87, 0.35)
                                            Text {
                                                id: badge
                                                anchors.centerIn: parent
                                                text: "SRT"
                                                font.pixelSize: 9
                                                font.bold: true
                                                color: Qt.rgba(0.85, 0.72, 1.0, 1)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            ScrollView {
                objectName: "inspector"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 440
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn

                ColumnLayout {
                    width: parent.width
                    spacing: 15

                    ColumnLayout {
                        objectName: "inspectorHint"
                        visible: !view.library.hasShown
                        Layout.fillWidth: true
                        Layout.topMargin: 160
                        SymbolImage {
                            Layout.alignment: Qt.AlignHCenter
                            name: "arrow.left.circle"
                            size: 36
                            color: view.secondary
                        }
                        ReadableText {
                            objectName: "text"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: view.library.inspectorHint
                            font.pixelSize: 12
                            color: view.secondary
                        }
                    }
                    ColumnLayout {
                        visible: view.library.hasShown
                        Layout.fillWidth: true
                        Layout.margins: 14
                        spacing: 15
                        LibraryFileCard {
                            objectName: "fileCard"
                            library: view.library
                        }
                        LibraryTrimCard {
                            objectName: "trimCard"
                            visible: view.library.shownIsMedia
                            trim: view.library.trim
                        }
                        LibrarySubtitleCard {
                            objectName: "subtitleCard"
                            visible: view.library.shownIsMedia
                            subtitles: view.library.subtitles
                        }
                        LibrarySummaryCard {
                            objectName: "summaryCard"
                            visible: view.library.shownIsMedia
                            summary: view.library.summary
                        }
                        Rectangle {
                            objectName: "feedbackLine"
                            readonly property bool isWarning: view.library.feedback.isWarning
                            readonly property color tint: isWarning ? Qt.rgba(1.0, 0.62, 0.04, 1)
                                                                    : Qt.rgba(0.2, 0.84, 0.4, 1)
                            visible: view.library.feedback.isShown
                            Layout.fillWidth: true
                            implicitHeight: feedbackText.implicitHeight + 16
                            radius: 8
                            color: Qt.rgba(tint.r, tint.g, tint.b, isWarning ? 0.16 : 0.12)
                            border.width: isWarning ? 1 : 0
                            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)
                            // Announced by screen readers as it appears and changes.
                            Text {
                                id: feedbackText
                                objectName: "text"
                                Accessible.role: Accessible.AlertMessage
                                Accessible.name: text
                                anchors.fill: parent
                                anchors.margins: 8
                                text: view.library.feedback.text
                                wrapMode: Text.WordWrap
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: parent.tint
                            }
                        }
                    }
                }
            }
        }
    }
}
