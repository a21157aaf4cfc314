import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brivora.Ui

// Walks the user through what recording needs here: an X11 display that
// can be captured (required) and a sound server for the microphone
// (optional). Holds no state: everything follows the model.
Pane {
    id: view
    required property ViewModelBridge vm

    function tr(ko, en) { return vm.isKorean ? ko : en }
    readonly property color green: "#34c759"
    readonly property color orange: "#ff9500"

    width: 640
    padding: 22
    background: Rectangle { color: palette.window }

    // Coming back from the desktop's settings shows what changed there.
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive) view.vm.refreshPermissions()
        }
    }

    component Card: Rectangle {
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 26
        radius: 12
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.05)
        ColumnLayout {
            id: inner
            x: 13
            y: 13
            width: parent.width - 26
            spacing: 8
        }
    }

    component GrantedCapsule: Rectangle {
        implicitWidth: grantedText.implicitWidth + 24
        implicitHeight: grantedText.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(0.2, 0.78, 0.35, 0.15)
        ReadableText {
            id: grantedText
            anchors.centerIn: parent
            text: view.tr("✓ 허용됨", "✓ Granted")
            font.bold: true
            font.pixelSize: 13
            color: view.green
        }
    }

    component SymbolButton: Button {
        id: symbolButton
        property string symbol
        property color tint: "#0a84ff"
        property bool prominent: true
        font.bold: true
        font.pixelSize: 13
        contentItem: Row {
            spacing: 5
            SymbolImage {
                name: symbolButton.symbol
                size: symbolButton.font.pixelSize + 2
                color: symbolButton.prominent ? "white" : symbolButton.palette.buttonText
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: symbolButton.text
                font: symbolButton.font
                color: symbolButton.prominent ? "white" : symbolButton.palette.buttonText
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            radius: 6
            color: symbolButton.prominent ? (symbolButton.down ? Qt.darker(symbolButton.tint, 1.2) : symbolButton.tint)
                                          : symbolButton.palette.button
            border.width: symbolButton.prominent ? 0 : 1
            border.color: Qt.rgba(0, 0, 0, 0.2)
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 16

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Rectangle {
                implicitWidth: 48
                implicitHeight: 48
                radius: 14
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(0.18, 0.82, 0.38, 1) }
                    GradientStop { position: 1; color: Qt.rgba(0.08, 0.55, 0.35, 1) }
                }
                SymbolImage { anchors.centerIn: parent; name: "record.circle.fill"; size: 26; color: "white" }
            }
            ColumnLayout {
                spacing: 3
                Layout.fillWidth: true
                Label {
                    objectName: "titleText"
                    text: view.tr(view.vm.fullName + " 시작 준비", "Welcome to " + view.vm.fullName)
                    font.bold: true
                    font.pixelSize: 18
                }
                Label {
                    text: view.tr("화면은 X11 세션에서, 소리는 소리 서버(PulseAudio 또는 PipeWire)에서 녹음합니다. 아래에서 둘 다 준비되었는지 확인하세요.",
                                  "The screen is recorded in an X11 session and sound through the sound server (PulseAudio or PipeWire). Check below that both are ready.")
                    opacity: 0.65
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            LanguageSwitchPill {
                vm: view.vm
                color: Qt.rgba(0, 0, 0, 0.35)
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.35) }

        Card {
            objectName: "screenRow"
            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                SymbolImage {
                    objectName: "screenStateSymbol"
                    name: view.vm.hasScreenPermission ? "checkmark.seal.fill" : "exclamationmark.shield.fill"
                    size: 24
                    color: view.vm.hasScreenPermission ? view.green : view.orange
                    Layout.alignment: Qt.AlignTop
                }
                ColumnLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    Label {
                        text: view.tr("1. 화면 및 컴퓨터 소리 녹음 권한 (필수)", "1. Screen & System Audio Recording (Required)")
                        font.bold: true
                        font.pixelSize: 14
                    }
                    Label {
                        text: view.tr("① [화면 접근 확인] 클릭 → ② 안 되면 X11(Xorg) 세션으로 다시 로그인 → ③ [앱 다시 시작] 클릭!",
                                      "① Click [Check Screen Access] → ② If it fails, log in to an X11 (Xorg) session → ③ Click [Relaunch App]!")
                        font.weight: Font.Medium
                        font.pixelSize: 12
                        opacity: 0.85
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    Label {
                        text: view.tr("※ X11에는 켜야 할 화면 녹화 스위치가 없습니다. X 디스플레이가 응답하고 테스트 캡처가 되면 허용된 것입니다.",
                                      "※ X11 has no screen-recording switch to turn on: access is granted when the X display answers and a test capture succeeds.")
                        font.pixelSize: 11
                        opacity: 0.65
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "screenUnavailableText"
                        visible: !view.vm.hasScreenPermission && view.vm.screenUnavailableReason !== ""
                        text: view.vm.screenUnavailableReason
                        color: view.orange
                        font.bold: true
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
                GrantedCapsule {
                    objectName: "screenGranted"
                    visible: view.vm.hasScreenPermission
                    Layout.alignment: Qt.AlignTop
                }
            }
            ColumnLayout {
                objectName: "screenButtons"
                visible: !view.vm.hasScreenPermission
                spacing: 8
                Layout.leftMargin: 36
                Row {
                    spacing: 8
                    SymbolButton {
                        objectName: "checkScreenButton"
                        text: view.tr("1단계: 화면 접근 확인", "Step 1: Check Screen Access")
                        symbol: "gearshape.2.fill"
                        tint: view.green
                        onClicked: view.vm.requestAndOpenScreenSettings()
                    }
                    SymbolButton {
                        objectName: "relaunchButton"
                        text: view.tr("2단계: 앱 다시 시작", "Step 2: Relaunch App")
                        symbol: "arrow.clockwise.circle.fill"
                        tint: "#0a84ff"
                        onClicked: view.vm.relaunchApp()
                    }
                }
                // Wraps where both buttons do not fit on one line.
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    SymbolButton {
                        objectName: "recheckButton"
                        text: view.tr("그래도 안 될 때: 화면 접근 처음부터 다시 확인", "Still Not Working: Check Screen Access Again")
                        symbol: "wrench.and.screwdriver.fill"
                        tint: view.orange
                        font.weight: Font.DemiBold
                        font.pixelSize: 12
                        onClicked: view.vm.resetStalePermissionAndReRequest()
                    }
                    SymbolButton {
                        objectName: "revealProgramButton"
                        text: view.tr("프로그램 파일 위치 열기", "Show Program in File Manager")
                        symbol: "folder"
                        prominent: false
                        font.bold: false
                        font.pixelSize: 12
                        onClicked: view.vm.revealProgramInFileManager()
                    }
                }
            }
        }

        Card {
            objectName: "micRow"
            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                SymbolImage {
                    objectName: "micStateSymbol"
                    name: view.vm.isMicAuthorized ? "checkmark.seal.fill" : "mic.circle.fill"
                    size: 24
                    color: view.vm.isMicAuthorized ? view.green : view.orange
                }
                ColumnLayout {
                    spacing: 3
                    Layout.fillWidth: true
                    Label {
                        text: view.tr("2. 내 마이크 음성 권한 (선택 — 내 목소리도 녹음할 때만)", "2. Microphone Access (Optional — only to record your voice)")
                        font.bold: true
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    Label {
                        // Linux has no microphone permission: the row only
                        // checks that there is a microphone to record.
                        objectName: "micExplanation"
                        text: view.tr("이 컴퓨터에서는 따로 허용할 권한이 없고, 소리 서버에 녹음할 마이크가 있는지만 확인합니다. 실제 녹화 시엔 주변 소음이 안 들어가도록 '마이크 꺼짐' 상태로 안전하게 시작됩니다.",
                                      "Nothing needs granting on this computer: this only checks that the sound server has a microphone to record. The microphone starts safely Muted by default so ambient noise is never recorded accidentally.")
                        font.pixelSize: 12
                        opacity: 0.65
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "micUnavailableText"
                        visible: !view.vm.isMicAuthorized && view.vm.microphoneUnavailableReason !== ""
                        text: view.vm.microphoneUnavailableReason
                        color: view.orange
                        font.bold: true
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
                GrantedCapsule {
                    objectName: "micGranted"
                    visible: view.vm.isMicAuthorized
                }
                SymbolButton {
                    objectName: "micButton"
                    visible: !view.vm.isMicAuthorized
                    text: view.vm.isMicRefused ? view.tr("소리 설정 열기", "Open Sound Settings")
                                               : view.tr("마이크 권한 허용", "Allow Microphone")
                    symbol: "mic.fill"
                    tint: "#32ade6"
                    onClicked: view.vm.requestMicrophonePermission()
                }
            }
        }

        Rectangle {
            objectName: "feedbackBox"
            visible: view.vm.guideFeedbackMessage !== ""
            Layout.fillWidth: true
            implicitHeight: feedback.implicitHeight + 22
            radius: 10
            color: Qt.rgba(1, 0.58, 0, 0.14)
            border.color: Qt.rgba(1, 0.58, 0, 0.45)
            border.width: 1
            RowLayout {
                id: feedback
                x: 11
                y: 11
                width: parent.width - 22
                spacing: 8
                SymbolImage { name: "exclamationmark.bubble.fill"; size: 16; color: view.orange; Layout.alignment: Qt.AlignTop }
                Label {
                    objectName: "feedbackText"
                    text: view.vm.guideFeedbackMessage
                    font.weight: Font.DemiBold
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Button {
                objectName: "closeButton"
                visible: view.vm.isWorkspaceUnlocked
                text: view.tr("창 닫기", "Close")
                onClicked: view.vm.closePermissionGuide()
            }
            Button {
                objectName: "quitButton"
                visible: !view.vm.isWorkspaceUnlocked
                text: view.tr("앱 종료", "Quit")
                onClicked: view.vm.quit()
            }
            Button {
                objectName: "previewButton"
                visible: !view.vm.isWorkspaceUnlocked
                flat: true
                leftPadding: 4
                font.weight: Font.Medium
                font.pixelSize: 12
                text: view.tr("권한 없이 화면만 먼저 둘러보기", "Preview UI Without Permissions")
                onClicked: view.vm.forceOpenWorkspace()
            }
            Item { Layout.fillWidth: true }
            SymbolButton {
                objectName: "mainButton"
                symbol: "checkmark.circle.fill"
                font.pixelSize: 13
                tint: view.vm.areAllPermissionsReady ? view.green : "#8e8e93"
                text: view.vm.areAllPermissionsReady ? view.tr("모든 준비 완료 — 시작하기!", "All Ready — Start " + view.vm.shortName + "!")
                                                      : view.tr("1·2번 권한 완료 확인하고 시작하기", "Verify Permissions & Start")
                onClicked: view.vm.refreshPermissionsAndMonitor()
            }
        }
    }
}
