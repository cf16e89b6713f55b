# Writes assets/scenes/Main.json: the camera, the managers and their interface, the swimmer,
# the level's waves, the boss and the scenery. Run: python3 assets/scenes/source/scene.py
import json, os
ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
def curve(*keys, **kw):
    d={"keys":[list(k) for k in keys]}; d.update(kw); return d
def shake(dur, hard, soft=0.0, speed=20.0):
    return {"duration":dur,"hardPower":[hard,hard,0],"hardOverTime":curve((0,1),(1,0)),
            "softPower":[soft,soft,0],"softSpeed":[speed,speed*0.8,0],"softOverTime":curve((0,1),(1,0))}
def O(name, comps=None, children=None, **kw):
    d={"name":name}
    d.update(kw)
    if comps: d["components"]=comps
    if children: d["children"]=children
    return d
def sr(sprite, material="SpriteLit", layer="Playground", order=0, color=None, **kw):
    d={"type":"SpriteRenderer","sprite":sprite,"material":material,"sortingLayer":layer,"sortingOrder":order}
    if color: d["color"]=color
    d.update(kw); return d
def ps(**kw):
    d={"type":"ParticleSystem","material":"Glow","sortingLayer":"Effects"}; d.update(kw); return d
def light(rng, inten, high=False): return {"type":"LightTest","range":rng,"intensity":inten,"highEndOnly":high}
FONT="DejaVuSans"; BOLD="DejaVuSans-Bold"
# --- UI helpers ------------------------------------------------------------------------------
def rt(amin=(0.5,0.5), amax=None, pos=(0,0), size=(100,100), pivot=(0.5,0.5)):
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax or amin),"anchoredPosition":list(pos),
            "sizeDelta":list(size),"pivot":list(pivot)}
FULL=dict(amin=(0,0),amax=(1,1),size=(0,0))
def canvas(name, order, children, active=True, group=True, alpha=1.0, blocks=True, match=0.5):
    c=[rt(**FULL),{"type":"Canvas","sortingOrder":order,"referenceResolution":[720,1280],"matchWidthOrHeight":match}]
    if group: c.append({"type":"CanvasGroup","alpha":alpha,"blocksRaycasts":blocks})
    return O(name,c,children,active=active)
def text(name, key, pos=(0,0), size=(600,80), fs=36, amin=(0.5,0.5), color="#e8f4ff", align="MiddleCenter", font=FONT, raw=None, **kw):
    c=[rt(amin=amin,pos=pos,size=size),{"type":"Text","text":raw if raw is not None else key,"font":font,"fontSize":fs,
        "alignment":align,"color":color,"raycastTarget":False}]
    if raw is None: c.append({"type":"Localize","key":key})
    c.append({"type":"FontByLanguage"})
    return O(name,c,**kw)
def image(name, sprite=None, pos=(0,0), size=(100,100), color="#ffffff", amin=(0.5,0.5), amax=None, children=None, raycast=False, **kw):
    c=[rt(amin=amin,amax=amax,pos=pos,size=size)]
    im={"type":"Image","color":color,"raycastTarget":raycast}
    if sprite: im["sprite"]=sprite; im["preserveAspect"]=True
    c.append(im)
    return O(name,c,children,**kw)
def call(target, comp, method, **args):
    d={"target":target,"component":comp,"method":method}; d.update(args); return d
BUTTON_COLORS={"normalColor":"#ffffffc0","highlightedColor":"#9fe8ff","pressedColor":"#6fd0ff",
    "selectedColor":"#9fe8ff","disabledColor":"#ffffff60","colorMultiplier":1}
def button(name, key, calls, pos=(0,0), size=(440,104), fs=34, raw=None, default=False, cancel=False, **kw):
    extra=[{"type":"HighlightFix","defaultChoice":default}]
    if cancel: extra.append({"type":"CancelButton"})
    extra+=kw.pop("components_extra",[])
    return O(name,[rt(pos=pos,size=size),{"type":"Image","sprite":"ui/button_normal","color":"#ffffff"}]+extra+[
        {"type":"Button","onClick":calls,"colors":BUTTON_COLORS}],
        [text("Label",key,size=(size[0]-40,size[1]),fs=fs,raw=raw,color="#e8f4ff")],**kw)
GM="/GameManager"
def gm(method, **a): return call(GM,"GameManager",method,**a)

# --- Camera ---------------------------------------------------------------------------------
camera=O("Main Camera",[{"type":"Camera","orthographicSize":6,"backgroundColor":"#0a2a40"},
    {"type":"ScreenSizeManager","cameraSize":5.4,"zoomFactor":0.25,"cameraFov":60,"cam":"/Main Camera"}],
    [O("Wobbler",[sr("builtin/white","Wobble","Overlay",0,"#ffffff"),
        {"type":"WobbleShader","basic":0.02,"duration":3,"power":0.01,"scrollSpeed":0.03}],scale=[40,40,1],position=[0,0,0]),
     O("Flash",[light(14,0),],position=[0,3,0]),
     O("Streak0",[{"type":"LineRenderer","positions":[[-4,6,0],[-2,3,0],[-3,1,0],[-1,-2,0]],"startWidth":0.4,"endWidth":0.12,
        "startColor":"#e8f4ffff","endColor":"#9fd8ff00","useWorldSpace":False,"texture":"effects/lightning_streak_00","material":"Glow","sortingLayer":"Effects"}]),
     O("Streak1",[{"type":"LineRenderer","positions":[[3,6,0],[1.5,4,0],[2.5,2,0],[1,0,0]],"startWidth":0.32,"endWidth":0.1,
        "startColor":"#d8ecffff","endColor":"#9fd8ff00","useWorldSpace":False,"texture":"effects/lightning_streak_01","material":"Glow","sortingLayer":"Effects"}])],
    tag="MainCamera",position=[0,0,0])

systems=O("Systems",[{"type":"SoundPlayer"},{"type":"EventSystem","firstSelectedGameObject":"/UI/Intro/Continue"},
    {"type":"LocalizationManager","csvPath":"/texts/texts.csv","defaultFont":FONT,"cyrillicFont":FONT,"japaneseFont":"NotoSansCJK-JP","chineseFont":"NotoSansCJK-SC"},
    {"type":"LightManager","materials":[{"material":"SpriteLit","maxLight":4},{"material":"Distant","maxLight":4},{"material":"Frog","maxLight":4},{"material":"FrogConvert","maxLight":4},
        {"material":"JellyBody","maxLight":4}],"updateFreq":0,"maxLight":4,"cam":"/Main Camera"},
    {"type":"ColorHandler","backgroundColorTop":"#1d5a7a","backgroundColorBottom":"#02060c",
     "backgroundCurve":curve((0,0),(0.3,0.45),(1,1)),"fogColorOverlay":[{"material":"SpriteLit","intensity":0.05,"intensityDepthAdd":0.45},{"material":"Frog","intensity":0,"intensityDepthAdd":0.15},{"material":"JellyHead","intensity":0,"intensityDepthAdd":0.15},
        {"material":"JellyBody","intensity":0,"intensityDepthAdd":0.2},{"material":"Distant","intensity":0.55,"intensityDepthAdd":0.3}],"maxDepth":280,"flashMaterial":"Flash","brightnessAdjust":1,
     "materialsForBrightnessControl":["SpriteLit","Distant","Frog","FrogConvert","JellyBody","Sprites-Default","Glow"],
     "continueButtonPortrait":"/UI/Brightness/Portrait/Done","continueButtonLandscape":"/UI/Brightness/Landscape/Done",
     "sliders":["/UI/Brightness/Portrait/Slider","/UI/Brightness/Landscape/Slider"]},
    {"type":"WigglingSpriteManager","updateFrequency":2},
    {"type":"WaterWobbleHolder","wobbler":"/Main Camera/Wobbler","followSurface":True,"optionText":"/UI/Pause/Options/Wobble/Label","basePosY":-6,"mode":"On"}])
E="/UI/Ending"
# --- Interface ----------------------------------------------------------------------------
BLACK="#000000"
fade=canvas("Fade",100,[
    image("Cover",None,size=(0,0),amin=(0,0),amax=(1,1),color="#02080e"),
    # The wipe: a plain square, and its wavy leading edge (the only part that needs art) under it.
    O("Rotator",[rt(amin=(0.5,0.5),size=(0,0))],[image("Wipe",None,pos=(0,75),size=(2560,2560),color=BLACK),
        image("WipeEdge","ui/fade_wipe_edge",pos=(0,-1275),size=(2560,160),color="#02080e")])],blocks=False)
def slider(name,pos,base):
    return O(name,[rt(pos=pos,size=(480,40)),{"type":"Slider","minValue":0.3,"maxValue":1.7,"value":1,"direction":"LeftToRight",
        "fillRect":f"{base}/{name}/Fill","handleRect":f"{base}/{name}/Handle","onValueChanged":[call("/Systems","ColorHandler","SetBrightness",dynamic=True)]}],
        [image("Track","ui/slider_track",amin=(0,0),amax=(1,1),size=(0,0)),image("Fill","ui/slider_fill",amin=(0,0),amax=(1,1),size=(0,0)),image("Handle","ui/slider_handle",size=(56,56),raycast=True)])
def brightnessLayout(name, wide):
    dx = 0 if not wide else 300
    return O(name,[rt(**FULL)],[
        text("Title","brightness_title",pos=(0,430 if not wide else 230),fs=48,font=BOLD),
        image("Logo","logo/game_logo",pos=(0,560 if not wide else 300),size=(200,125),color="#ffffff"),
        image("Check","ui/brightness_check",pos=(0 if not wide else -300,150 if not wide else 40),size=(560,320),color="#ffffff"),
        text("Hint","brightness_hint",pos=(dx,-110 if not wide else 60),size=(600,120),fs=30),
        slider("Slider",(dx,-220 if not wide else -60),"/UI/Brightness/"+name),
        button("Done","brightness_continue",[gm("ContinueIntro")],pos=(dx,-360 if not wide else -200),default=True)])
brightness=canvas("Brightness",60,[image("Back",None,amin=(0,0),amax=(1,1),size=(0,0),color="#03101ae0",raycast=True),
    brightnessLayout("Portrait",False),brightnessLayout("Landscape",True),
    O("Layout",[{"type":"HideOnAspect","threshold":1,"show":["/UI/Brightness/Landscape"],"hide":["/UI/Brightness/Portrait"]}])],active=False)
headphones=canvas("Headphones",50,[image("Back",None,amin=(0,0),amax=(1,1),size=(0,0),color="#02080e"),
    image("Icon","ui/headphones_icon",pos=(0,80),size=(260,260)),text("Text","splash_headphones",pos=(0,-120),fs=38)],active=False)
logo=canvas("Logo",50,[image("Back",None,amin=(0,0),amax=(1,1),size=(0,0),color="#00000000"),
    image("StudioLogo","logo/game_logo",amin=(0.5,1),pos=(0,-150),size=(400,250))],active=False,blocks=False)
intro=canvas("Intro",55,[image("Back",None,amin=(0,0),amax=(1,1),size=(0,0),color="#02080ea0",raycast=True),
    text("Question","intro_question",pos=(0,200),fs=42),
    button("Continue","intro_continue",[gm("StartGame",boolArgument=True)],pos=(0,40),default=True),
    button("NewGame","intro_newgame",[gm("DeleteData"),gm("StartGame",boolArgument=False)],pos=(0,-100))],active=False)
blocker=canvas("Blocker",40,[image("Block",None,amin=(0,0),amax=(1,1),size=(0,0),color="#00000000",raycast=True),
    text("GoodLuck","intro_goodluck",amin=(0.5,0),pos=(0,130),fs=40),text("WelcomeBack","intro_welcomeback",amin=(0.5,0),pos=(0,130),fs=40)],active=False)
touch=[O("TouchSurface",[rt(**FULL),{"type":"Image","color":"#00000000"},{"type":"TouchReceptor"}])]
ingame=canvas("Ingame",20,touch+[O("PauseButton",[rt(amin=(1,1),pos=(-70,-70),size=(96,96)),{"type":"Image","sprite":"ui/pause_icon","color":"#ffffffb0"},
    {"type":"Button","onClick":[gm("Pause")]}])],active=False)
def menu(name, title, buttons, active=True, step=116, size=(440,104), fs=34):
    kids=[text("Title",title,pos=(0,360),fs=50,font=BOLD)]
    y=220
    for b in buttons:
        b=dict(b); first=(y==220)
        kids.append(button(b.pop("name"),b.pop("key"),b.pop("calls"),pos=(0,y),size=size,fs=fs,raw=b.pop("raw",None),default=first,cancel=b.pop("cancel",False))); y-=step
    return O(name,[rt(**FULL)],kids,active=active)
LANGS=[("English","English"),("French","Français"),("Italian","Italiano"),("German","Deutsch"),("Spanish","Español"),
       ("Swedish","Svenska"),("Japanese","日本語"),("Chinese","中文"),("Russian","Русский"),("Portuguese","Português")]
def languageMenu():
    kids=[text("Title","language_title",pos=(0,360),fs=50,font=BOLD)]
    for i,(n,raw) in enumerate(LANGS):
        b=button(n,"",[call("/Systems","LocalizationManager","SetLanguage",intArgument=i)],pos=(-150+300*(i%2),230-110*(i//2)),
                 size=(280,92),fs=30,raw=raw,default=(i==0))
        lab=b["children"][0]
        lab["components"]=[c for c in lab["components"] if c["type"]!="FontByLanguage"]
        for c in lab["components"]:
            if c["type"]=="Text": c["font"]="NotoSansCJK-JP"
        kids.append(b)
    kids.append(button("Back","ui_back",[gm("HideLanguages")],pos=(0,-350),cancel=True))
    return O("Languages",[rt(**FULL)],kids,active=False)
# The controls panel: one row per action side with its keys and pad controls; the first six
# rows are buttons that listen for a new control (flow/ControlsMenu.h), the menu's own two
# only show theirs. A prompt covers the panel while it listens.
CONTROL_ROWS=[("Stroke","Stroke",True,"controls_stroke"),("Pause","Pause",True,"controls_pause"),
    ("Left","Horizontal",False,"controls_left"),("Right","Horizontal",True,"controls_right"),
    ("Up","Vertical",True,"controls_up"),("Down","Vertical",False,"controls_down"),
    ("Submit","Submit",True,"controls_submit"),("Cancel","Cancel",True,"controls_cancel")]
REBINDABLE_ROWS=6
CTRL="/UI/Pause/Controls"
def controlsMenu():
    # Columns across the 620 wide rows: the action, its keys, its pad controls (the widest).
    # On wide screens the panel is drawn larger, over a backdrop of its own that hides the
    # pause screen's smaller one.
    kids=[image("Backdrop","ui/panel",pos=(0,-20),size=(640,1040),color="#0b2a3cff",active=False),
        text("Title","options_controls",pos=(0,360),fs=50,font=BOLD),
        text("KeyboardHead","controls_keyboard",pos=(-42,285),size=(180,44),fs=22,color="#9fd8ff"),
        text("PadHead","controls_gamepad",pos=(175,285),size=(250,44),fs=22,color="#9fd8ff")]
    rows=[]
    for i,(n,action,positive,key) in enumerate(CONTROL_ROWS):
        cells=[text("Name",key,pos=(-212,0),size=(150,56),fs=22,align="MiddleLeft"),
            text("Keys","",raw="",pos=(-42,0),size=(180,56),fs=22),
            text("Pad","",raw="",pos=(175,0),size=(250,56),fs=20)]
        place=rt(pos=(0,225-60*i),size=(620,56))
        if i<REBINDABLE_ROWS:
            comps=[place,{"type":"Image","sprite":"ui/button_normal","color":"#ffffff"},{"type":"HighlightFix","defaultChoice":i==0},
                {"type":"Button","onClick":[call(CTRL,"ControlsMenu","Rebind",intArgument=i)],"colors":BUTTON_COLORS}]
        else:
            comps=[place,{"type":"Image","sprite":"ui/button_normal","color":"#ffffff30","raycastTarget":False}]
        kids.append(O(n,comps,cells))
        rows.append({"action":action,"positive":positive,"nameKey":key,"keysText":f"{CTRL}/{n}/Keys","padText":f"{CTRL}/{n}/Pad"})
    kids+=[text("Status","",raw="",pos=(0,-252),size=(600,58),fs=20,color="#9fd8ff"),
        button("Reset","controls_reset",[call(CTRL,"ControlsMenu","ResetToDefaults")],pos=(0,-315),size=(460,66),fs=26),
        button("Back","ui_back",[gm("HideControls")],pos=(0,-390),size=(460,66),fs=26,cancel=True),
        O("Prompt",[rt(**FULL),{"type":"Image","color":"#02101af0","raycastTarget":True}],
            [image("Box",None,size=(620,340),color="#1d5a7ac0"),text("Action","",raw="",pos=(0,100),size=(580,70),fs=44,font=BOLD),
             text("Text","",raw="",pos=(0,-40),size=(580,180),fs=28)],active=False)]
    return O("Controls",[rt(**FULL),{"type":"ScaleOnAspect","threshold":1,"wideScale":1.3},
        {"type":"HideOnAspect","threshold":1,"show":[CTRL+"/Backdrop"],"hide":[]},{"type":"ControlsMenu","rows":rows,"prompt":CTRL+"/Prompt","promptAction":CTRL+"/Prompt/Action","promptText":CTRL+"/Prompt/Text",
        "statusText":CTRL+"/Status","captureTimeout":6}],kids,active=False)
pause=canvas("Pause",70,[image("Back",None,amin=(0,0),amax=(1,1),size=(0,0),color="#02101ac8",raycast=True),
    image("Panel","ui/panel",pos=(0,-20),size=(640,1040),color="#ffffff30"),
    menu("Main","pause_title",[dict(name="Resume",key="pause_resume",calls=[gm("Unpause")],cancel=True),
        dict(name="Restart",key="pause_restartwave",calls=[gm("RestartWaveManually")]),
        dict(name="Options",key="pause_options",calls=[gm("DisplayOptions")]),
        dict(name="Language",key="pause_language",calls=[gm("DisplayLanguages")]),
        dict(name="Brightness",key="pause_brightness",calls=[gm("AjustBrightness")]),
        dict(name="Quit",key="pause_quit",calls=[gm("Quit")])]),
    menu("Options","options_title",[dict(name="Resolution",key="options_resolution",calls=[gm("ToggleResolution")]),
        dict(name="FrameRate",key="options_targetframerate",calls=[gm("ToggleTargetFPS")]),
        dict(name="Orientation",key="options_orientation",calls=[gm("ToggleOrientation")]),
        dict(name="Wobble",key="options_underwaterfx",calls=[call("/Systems","WaterWobbleHolder","ToggleMode")]),
        dict(name="More",key="options_more",calls=[gm("DisplayMoreOptions")]),
        dict(name="Controls",key="options_controls",calls=[gm("DisplayControls")]),
        dict(name="Back",key="ui_back",calls=[gm("HideOptions")],cancel=True)],active=False,step=100,size=(460,90),fs=30),
    # The player's own settings; the manager writes every caption but the title and Back.
    menu("MoreOptions","options_more",[dict(name="EffectsVolume",key="options_effectsvolume",calls=[gm("ToggleEffectsVolume")]),
        dict(name="AmbienceVolume",key="options_ambiencevolume",calls=[gm("ToggleAmbienceVolume")]),
        dict(name="ScreenShake",key="options_screenshake",calls=[gm("ToggleShakeStrength")]),
        dict(name="ReduceFlashes",key="options_reduceflashes",calls=[gm("ToggleReduceFlashes")]),
        dict(name="Fullscreen",key="options_fullscreen",calls=[gm("ToggleFullscreen")]),
        dict(name="Rumble",key="options_rumble",calls=[gm("ToggleRumble")]),
        dict(name="Back",key="ui_back",calls=[gm("HideMoreOptions")],cancel=True)],active=False,step=100,size=(460,90),fs=30),
    controlsMenu(),
    languageMenu(),
    menu("Debug","debug_title",[dict(name="Invulnerable",key="debug_invulnerable",calls=[gm("DebugToggleInvulnerability")]),
        dict(name="FastForward",key="debug_fastforward",calls=[gm("DebugToggleFastForward")]),
        dict(name="KillAll",key="debug_killall",calls=[gm("DebugKillAll")])],active=False)],
    # Its menus are as tall as a portrait screen, so it scales with the screen's height.
    active=False,match=1.0)
def endingLayout(name, wide):
    def grp(n, kids, pos): return O(n,[rt(pos=pos,size=(700,200)),{"type":"CanvasGroup","alpha":0}],kids)
    P = {"Welcome":(0,430),"Restart":(0,250),"Link":(0,-380),"Password":(0,-520)}
    L = {"Welcome":(-330,200),"Restart":(-330,40),"Link":(330,170),"Password":(330,30)}
    at = L if wide else P
    return O(name,[rt(**FULL)],[
        grp("Welcome",[text("Words","ending_words",fs=44),text("Thanks","ending_thanks",pos=(0,-70),fs=34)],at["Welcome"]),
        grp("Link",[button("LinkButton","ending_link",[call(E+("/Landscape" if wide else "/Portrait")+"/Link/LinkButton","WebLink","Open")],pos=(0,0),
            components_extra=[{"type":"WebLink","url":"https://deepbreath.example/"}])],at["Link"]),
        grp("Password",[text("Password","ending_password",fs=34),text("Hint","ending_password_hint",pos=(0,-60),size=(640,80),fs=24)],at["Password"]),
        grp("Restart",[button("RestartButton","ending_restart",[gm("RestartGame")],default=True)],at["Restart"])])
ending=canvas("Ending",30,[endingLayout("Portrait",False),endingLayout("Landscape",True),
    O("Layout",[{"type":"HideOnAspect","threshold":1,"show":["/UI/Ending/Landscape"],"hide":["/UI/Ending/Portrait"]}])],active=False,alpha=0)
credits=canvas("Credits",31,[text("Title","credits_title",pos=(0,-110),fs=34,font=BOLD),
    text("Game","credits_game",pos=(0,-160),fs=24),text("Team","",raw="the Deep Breath team",pos=(0,-195),fs=26),
    text("Frogs","credits_frogs",pos=(0,-245),fs=24)],active=False,blocks=False)
fps=text("Fps","",raw="",amin=(0,1),pos=(120,-30),size=(220,40),fs=22,active=False)
fps["components"].append({"type":"FPSCounter","updateFreq":0.5})
debugOverlay=canvas("DebugOverlay",90,[fps,
    text("DebugSelect","",raw="debug",amin=(0,1),pos=(120,-60),size=(220,40),fs=20),
    text("InvulnerableSelect","",raw="",amin=(0,1),pos=(120,-90),size=(220,40),fs=20),
    text("FastForwardSelect","",raw="",amin=(0,1),pos=(120,-120),size=(220,40),fs=20)],active=False,blocks=False)
ui=O("UI",None,[fade,brightness,headphones,logo,intro,blocker,ingame,pause,ending,credits,debugOverlay])
P="/UI/Pause"
manager=O("GameManager",[{"type":"GameManager","fadeMaxRot":30,
    "pauseCanvas":P,"ingameCanvas":"/UI/Ingame","fadeCanvas":"/UI/Fade","brightnessCanvas":"/UI/Brightness",
    "brightnessLogo":"/UI/Brightness/Portrait/Logo","headphonesCanvas":"/UI/Headphones","introCanvas":"/UI/Intro",
    "endingCanvas":E,"blockerCanvas":"/UI/Blocker","credits":"/UI/Credits","ravek":"/Surface/Ravek",
    "introBrightnessObjects":[],"surfaceFrogs":[f"/Surface/SurfaceFrogs/Frog{i}" for i in range(12)],
    "KLVLogo":"/UI/Logo","goodLuckText":"/UI/Blocker/GoodLuck","welcomeBackText":"/UI/Blocker/WelcomeBack",
    "ending":{"welcomePortrait":E+"/Portrait/Welcome","welcomeLandscape":E+"/Landscape/Welcome",
        "linkPortrait":E+"/Portrait/Link","linkLandscape":E+"/Landscape/Link",
        "passwordPortrait":E+"/Portrait/Password","passwordLandscape":E+"/Landscape/Password",
        "restartPortrait":E+"/Portrait/Restart","restartLandscape":E+"/Landscape/Restart",
        "linkButtonLandscape":E+"/Landscape/Link/LinkButton","linkButtonPortrait":E+"/Portrait/Link/LinkButton"},
    "s_gameStart":"GameStart","restartButton":P+"/Main/Restart",
    "resolutionButtonText":P+"/Options/Resolution/Label","targetFpsButtonText":P+"/Options/FrameRate/Label",
    "orientationButtonText":P+"/Options/Orientation/Label","mainPauseMenu":P+"/Main","optionsMenu":P+"/Options",
    "languageMenu":P+"/Languages","moreOptionsMenu":P+"/MoreOptions","controlsMenu":P+"/Controls",
    "effectsVolumeButtonText":P+"/MoreOptions/EffectsVolume/Label","ambienceVolumeButtonText":P+"/MoreOptions/AmbienceVolume/Label",
    "shakeButtonText":P+"/MoreOptions/ScreenShake/Label","reduceFlashesButtonText":P+"/MoreOptions/ReduceFlashes/Label",
    "fullscreenButtonText":P+"/MoreOptions/Fullscreen/Label","rumbleButtonText":P+"/MoreOptions/Rumble/Label","s_pause":"Pause","s_unpause":"Unpause","s_fade":"Fade",
    "debugMenu":P+"/Debug","fpsCounter":"/UI/DebugOverlay/Fps","debugSelect":"/UI/DebugOverlay/DebugSelect",
    "invulnerableSelect":"/UI/DebugOverlay/InvulnerableSelect","fastForwardSelect":"/UI/DebugOverlay/FastForwardSelect"}])
for m in pause["children"]:
    if m["name"]=="Options":
        for b in m["children"][1:]:
            if b["name"] in ("More","Controls","Back"): continue
            lab=b["children"][0]; lab["components"]=[c for c in lab["components"] if c["type"]!="Localize"]
    if m["name"]=="MoreOptions":
        for b in m["children"][1:-1]:
            lab=b["children"][0]; lab["components"]=[c for c in lab["components"] if c["type"]!="Localize"]
# --- The water line -----------------------------------------------------------------------
surfaceFrogs=[O(f"Frog{i}",[sr("creatures/frog_surface_00","Sprites-Default","Foreground",5+i,"#ffd27a"),
    {"type":"Animator","controller":"SurfaceFrog"}],position=[-3.3+0.6*i,0.02+0.05*(i%3),0],active=False) for i in range(12)]
surface=O("Surface",[{"type":"Surface","splash":"/Surface/Splash","rings":"/Surface/Rings","s_underwater":"Splash","s_aboveWater":"Breath",
      "frogMaterials":["Frog","FrogConvert"],"splashCooldown":0.2}],[
    O("Sky",[sr("builtin/white","Sprites-Default","Background",-10,"#1b4f78")],position=[0,10.5,0],scale=[80,21,1]),
    O("SkyArt",[sr("environment/sky","Sprites-Default","Background",-9)],position=[0,0,0],scale=[8,4,1]),
    O("Line",[sr("environment/surface_line","Sprites-Default","Foreground",0,"#9fd8ffd0")],scale=[8,1,1]),
    O("LightRays",[sr("environment/light_rays","Glow","Scenery",-5,"#9fd8ff30")],position=[0,0,0],scale=[2,2,1]),
    O("LilyPad",[sr("environment/lily_pad","Sprites-Default","Playground",2)],position=[0.6,0,0],scale=[1.2,1.2,1]),
    O("Splash",[ps(looping=False,playOnAwake=False,duration=0.4,startLifetime=[0.4,0.8],startSpeed=[1.5,3.5],startSize=[0.06,0.16],
        startColor="#dff6ff",gravityModifier=0.6,shapeAngle=35,sprite="effects/sparkle",colorOverLifetimeEnd="#ffffff00",
        emission={"enabled":True,"rateOverTime":0,"bursts":[{"time":0,"count":18}]})]),
    O("Rings",[ps(looping=False,playOnAwake=False,duration=0.1,startLifetime=[0.9,1.1],startSpeed=[0,0],startSize=[0.6,0.6],
        startColor="#dff6ffa0",sizeOverLifetime=curve((0,0.4),(1,2.2)),colorOverLifetimeEnd="#ffffff00",sprite="effects/ring",maxParticles=8,
        emission={"enabled":True,"rateOverTime":0,"bursts":[{"time":0,"count":1}]})]),
    O("SurfaceFrogs",None,surfaceFrogs),
    O("Ravek",[sr("creatures/frog_surface_00","Sprites-Default","Foreground",20,"#ffb070")],position=[2.2,0.05,0],scale=[1.4,1.4,1],active=False)])

# --- The swimmer -------------------------------------------------------------------------
zunnParts=[
    O("AirBubbles",[ps(simulationSpace="World",material="Sprites-Default",sortingLayer="Playground",startLifetime=[1.0,1.6],startSpeed=[0.6,1.2],
        startSize=[0.06,0.12],startColor="#cfefffb0",gravityModifier=-0.05,shapeAngle=20,sprite="bubbles/air_small",maxParticles=60,
        emission={"enabled":True,"rateOverTime":1})],position=[0,0.45,0]),
    O("DamageBubbles",[ps(simulationSpace="World",material="Sprites-Default",sortingLayer="Playground",startLifetime=[0.6,1.0],startSpeed=[1.0,2.0],
        startSize=[0.08,0.16],startColor="#cfefffd0",shapeAngle=70,sprite="bubbles/air_small",maxParticles=40,
        emission={"enabled":False,"rateOverTime":25})]),
    O("Trail",[ps(simulationSpace="World",startLifetime=[0.5,0.8],startSpeed=[0,0.1],startSize=[0.06,0.12],startColor="#bfe8ff50",
        colorOverLifetimeEnd="#ffffff00",sprite="effects/trail_dot",maxParticles=60,emission={"enabled":True,"rateOverTime":18})],position=[0,-0.4,0]),
    O("Ribbon",[{"type":"TrailRenderer","time":0.45,"startWidth":0.22,"endWidth":0,"startColor":"#e0f4ff60","endColor":"#e0f4ff00",
        "texture":"effects/ribbon","material":"Glow","sortingLayer":"Playground","sortingOrder":29}],position=[0,-0.45,0]),
    O("BoostParticles",[ps(looping=False,playOnAwake=False,duration=0.2,simulationSpace="World",startLifetime=[0.3,0.5],startSpeed=[0.5,1.5],
        startSize=[0.3,0.5],startColor="#dff6ff80",shapeAngle=30,sprite="effects/boost_wake_00",colorOverLifetimeEnd="#ffffff00",maxParticles=20,
        emission={"enabled":True,"rateOverTime":0,"bursts":[{"time":0,"count":3}]})],position=[0,-0.5,0]),
    O("Glow",[light(2.0,0.5)]),
    O("Arrow",[sr("player/offscreen_arrow","Sprites-Default","Overlay",5),{"type":"OffscreenArrow"},
        ps(simulationSpace="World",startLifetime=[0.3,0.5],startSpeed=[0,0.2],startSize=[0.08,0.14],startColor="#dff6ffa0",
            colorOverLifetimeEnd="#ffffff00",sprite="effects/sparkle",emission={"enabled":True,"rateOverTime":12})])]
zunn=O("Zunn",[{"type":"Rigidbody2D","gravityScale":0},{"type":"CircleCollider2D","isTrigger":True,"radius":0.35},
    sr("player/zunn_sit_00","Frog","Playground",30),{"type":"Animator","controller":"Zunn"},
    {"type":"Zunn","maxOxygen":100,"oxygenLoss":5,"grabbedOxygenLoss":9,"minSpeed":0.6,"minBoostSpeed":2.2,"moveSpeed":3.2,
     "boostSpeed":6.5,"drowningBoostSpeed":3.5,"deceleration":8,"touchCurveStrength":1,"touchCurveDotImportance":1,
     "touchSpeedImportance":1,"touchTargetDistImportance":1,"touchBoostDistanceThreshold":4,"touchStrokeCooldown":0.45,
     "touchSpeedOverTime":curve((0,1),(0.4,0.6),(1,0.35)),"drowningTouchSpeedOverTime":curve((0,0.6),(1,0.25)),
     "frogColor":"#fff4e0","mooseColor":"#7fa0c8","emission":curve((0,0),(0.3,1.5),(1,4)),"introPanicBubbleEmission":12,
     "bubbleRedness":curve((0,1),(0.3,0.5),(1,0)),"damageShake":shake(0.25,0.12,0.05),"conversionLightFactor":curve((0,1),(1,0)),
     "basicMaterial":"Frog","convertMaterial":"FrogConvert","convertTime":3,"frogKnockback":2.5,"frogKnockbackSpeedFactor":0.8,
     "stunTime":0.5,"s_damage":"Damage","s_poison":"Poison","s_heal":"Heal","s_healBig":"HealBig","s_drowning":"Drowning",
     "s_restored":"Restored","s_endBreath":"EndBreath","rtcp_boost":"Boost","rtcp_screenPos":"ScreenPos",
     "airBubbles":"Zunn/AirBubbles","damageBubbles":"Zunn/DamageBubbles","trail":"Zunn/Trail","ribbonTrail":"Zunn/Ribbon",
     "boostParticles":"Zunn/BoostParticles","introPos":"/IntroPos","endingScreenPosOffset":0.02,"invulnerableTime":1.2}],
    zunnParts,position=[0.6,0.4,0])
# Tells a first-time player to press. It rides on the seat so the seat's dive clip can fade it
# out the moment the dive starts; otherwise it would still float at the water line at the ending.
introPos=O("IntroPos",[{"type":"Animator","controller":"ZunnIntro"}],[
    O("DiveHint",[sr("ui/touch_hint_00","Sprites-Default","Foreground",10,"#ffffffc0"),{"type":"Animator","controller":"DiveHint"}],
      position=[1.3,-1.2,0],scale=[0.7,0.7,1])],position=[0.6,0.4,0])
# --- Bubbles ------------------------------------------------------------------------------
bubbles=O("BubbleGenerator",[{"type":"BubbleGenerator","healthyBubbleColor":"#cfefff","dyingBubbleColor":"#ff7a6a",
    "bubbleTemplate":"Bubble","bigBubbleTemplate":"BigBubble",
    "poisonBubbleTemplate":"PoisonBubble","bigPoisonBubbleTemplate":"BigPoisonBubble",
    "bubbleParticleTemplate":"BubbleBurst","bubbleParticleDuration":0.7,"bigBubbleParticleTemplate":"BigBubbleBurst","bigBubbleParticleDuration":0.9,
    "spawnOffsetY":-1.5,"borderMargin":0.6,"avoidDraggerMargin":1.2,
    "reserveBubbles":14,"reserveBigBubbles":4,"reservePoisonBubbles":5,"reserveBigPoisonBubbles":3,"reserveSmallParticles":8,"reserveBigParticles":6,
    "introFrequency":{"closeRange":3,"frequency":2.5,"frequencyRand":0.5},"poisonParticleColor":"#9be04a",
    "warningParticles":"/BubbleGenerator/Warning"}],
    [O("Warning",[ps(looping=True,playOnAwake=False,duration=1,simulationSpace="World",material="Sprites-Default",sortingLayer="Playground",
        startLifetime=[0.6,1.0],startSpeed=[0.6,1.2],startSize=[0.04,0.08],startColor="#cfefffa0",shapeAngle=15,sprite="bubbles/air_small",
        maxParticles=30,emission={"enabled":True,"rateOverTime":10})])])

# --- The level ----------------------------------------------------------------------------
def F(close, freq, rand): return {"closeRange":close,"frequency":freq,"frequencyRand":rand}
WAVES=[
 # name, depth, entries, bubbles, extra
 ("01 Lone frog",      -9,  ["Frog"],                                  F(1.5,1.3,0.3), {}),
 ("02 First jelly",    -24, ["Jelly"],                                 F(1.8,1.5,0.4), {}),
 ("03 Two frogs",      -38, ["Frog","Frog"],                           F(1.8,1.5,0.4), {}),
 ("04 Jelly and frog", -52, ["Jelly","Frog","Jelly"],                  F(2.0,1.7,0.5), {}),
 ("05 First lightning",-62, ["Flash"],                                 F(2.0,1.7,0.5), {}),
 ("06 First moose",    -68, ["Moose"],                                 F(2.0,1.6,0.5), {}),
 ("07 Moose and frog", -84, ["Frog","Moose","Jelly"],                  F(2.2,1.8,0.5), {}),
 ("08 Poison jelly",   -100,["PoisonJelly","Frog"],                    F(2.0,1.6,0.5), {}),
 ("09 Frogs from below",-116,["Moose","Frog","Frog","Jelly"],          F(2.4,1.9,0.6), {"frogsFromBelow":True}),
 ("10 Storm",          -132,["Jelly","Flash","Jelly"],         F(2.4,1.9,0.6), {}),
 ("11 Poison moose",   -148,["PoisonMoose","Frog","Jelly"],            F(2.4,2.0,0.6), {}),
 ("12 Low moose",      -164,["LowMoose","Frog","Frog"],                F(2.6,2.0,0.6), {}),
 ("13 Fast moose",     -180,["FastMoose","Jelly","Flash"],             F(2.6,2.1,0.6), {}),
 ("14 Green tide",     -196,["PoisonJelly","PoisonJelly","Frog","Moose"],F(2.6,2.0,0.6), {}),
 ("15 The ring",       -212,["Jelly","Jelly","Jelly","Frog"],  F(2.2,1.2,0.4),
     {"specificSpawnRules":[{"pos":[-2.2,-2,0]},{"pos":[2.2,-2,0]},{"pos":[0,-3.5,0]}]}),
 ("16 Last stand",     -228,["LowPoisonMoose","FastPMoose","Frog","Frog","Jelly"],F(2.4,1.5,0.5), {}),
 ("17 Thunder below",  -240,["Flash"],                                 F(2.8,2.2,0.6), {}),
]
waves=[]
for name,y,en,bub,extra in WAVES:
    c={"type":"Wave","enemies":en,"bubbleFrequency":bub}
    c.update(extra)
    waves.append(O(name,[c],position=[0,y,0]))
waveHolder=O("Waves",None,waves)
BOSS_Y=-268
progression=O("Progression",[{"type":"ProgressionHandler",
    "flashRange":30,"flashIntensity":2.5,"flashDuration":1.2,"flashCurve":curve((0,0),(0.05,1),(0.15,0.3),(0.25,0.9),(1,0)),
    "flashIntensityCurve":curve((0,1),(1,0)),"flashOverDepthCurve":curve((0,0.5),(1,1)),"flashShake":shake(0.6,0.15,0.1,12),
    "headTemplate":"Head","jellyTemplate":"Jelly","poisonJellyTemplate":"PoisonJelly","frogTemplate":"Frog","legTemplate":"JellyLeg",
    "reserveJellies":10,"reservePoisonJellies":4,"reserveFrogs":4,"reserveHeads":12,"reserveLegs":14,
    "camSpeed":2.0,"camSpeedUp":6,"bossCameraOffset":0,"bossCameraOffsetRelative":0.55,"waveHolder":"/Waves",
    "s_revive":"Lightning","depthParameter":"Depth","flash":"/Main Camera/Flash",
    "flashStreaks":["/Main Camera/Streak0","/Main Camera/Streak1"],"cameraDist":2.5}])

# --- The boss -----------------------------------------------------------------------------
def bw(*lists): return [{"enemies":l} for l in lists]
anchors=[(-2.15,1.2),(-0.85,2.5),(0.85,2.5),(2.15,1.2)]
boss=O("BossRoot",None,[O("Pivot",None,[O("Boss",[
    sr("boss/body","JellyBody","Scenery",50),{"type":"TranslucentEffect","hollowCenter":[0,1.5],"hollowExtent":[2.4,1.2]},
    {"type":"Animator","controller":"BossBody"},
    {"type":"Boss","numberOfMoose":3,"numberOfPoisonMoose":2,"floorLevel":0.2,"activationDistance":7,
     "sizes":[1,1,1,1],"pivot":"/BossRoot/Pivot","heaveSize":0.025,"heaveDuration":[1.6,1.3,1.0,0.8,0.6],"damagedHeaveSize":0.08,"damagedHeaveDuration":0.25,
     "damageSize":curve((0,1),(0.2,1.15),(1,1)),"damageDuration":1.0,
     "frogPositions":[f"/BossRoot/Pivot/Boss/Frog{i}" for i in range(4)],
     "minBubbleFreq":2,"maxBubbleFreq":4.5,"bubbleSpread":0.1,"bubbleSpreadRandomness":0.3,
     "waves1":bw(["Jelly"],["Moose"],["Jelly","Moose"]),
     "waves2":bw(["Moose","Jelly"],["Jelly"],["PoisonMoose"]),
     "waves3":bw(["PoisonMoose","Jelly"],["Moose","Jelly"],["Moose"]),
     "waves4":bw(["Moose","PoisonMoose","Jelly"],["Jelly","Moose"],["PoisonMoose","Jelly"]),
     "revengeWaves":bw(["Moose"],["Moose"],["Moose","PoisonMoose"],["Moose","Moose"]),
     "deathExplosionForce":15,"deathAnim":"/BossRoot/Pivot/Boss","deathShake":shake(2.0,0.3,0.2,8),"damageShake":shake(0.5,0.2,0.1),
     "reviveShake":shake(0.4,0.08,0.05),"s_activate":"BossWake","s_explode":"BossExplode","s_damage":"BossHurt",
     "leftArm":"/BossRoot/Pivot/Boss/LeftArm","rightArm":"/BossRoot/Pivot/Boss/RightArm","sprite":"/BossRoot/Pivot/Boss",
     "deathParticles":"/BossRoot/Pivot/Boss/DeathParticles","whirl":"/BossRoot/Pivot/Boss/Whirl"}],
   [O(f"Frog{i}",None,position=[x,y,0]) for i,(x,y) in enumerate(anchors)]+[
    O("LeftArm",[sr("boss/arm_idle_00","JellyBody","Scenery",49),{"type":"Animator","controller":"BossArm"}],position=[-3.2,0.2,0]),
    O("RightArm",[sr("boss/arm_idle_00","JellyBody","Scenery",49,flipX=True),{"type":"Animator","controller":"BossArm"}],position=[3.2,0.2,0]),
    O("Whirl",[sr("boss/whirl","JellyGlow","Scenery",48,"#ff9ee050")],position=[0,1.5,0],active=False),
    O("Light",[light(6,1.5)],position=[0,1.6,0]),
    O("DeathParticles",[ps(looping=False,playOnAwake=False,duration=1.5,startLifetime=[1.0,2.0],startSpeed=[1,5],startSize=[0.1,0.3],
        startColor="#ffb0e8",shapeRadius=2,shapeAngle=180,sprite="effects/sparkle",colorOverLifetimeEnd="#ffffff00",maxParticles=200,
        emission={"enabled":True,"rateOverTime":60,"bursts":[{"time":0,"count":60}]})],position=[0,1.5,0])])])],
  position=[0,BOSS_Y,0])
# --- Scenery --------------------------------------------------------------------------------
import random
rnd=random.Random(7)
def layer(name, speed, depth, tint, pieces, order, mat):
    kids=[]
    for i,(spr,x,y,s) in enumerate(pieces):
        kids.append(O(f"{spr.split('/')[-1]}_{i}",[sr(spr,mat,"Background",order+i%3)]+
            ([{"type":"WigglingSprite","maxAngleZ":3,"durationZ":4+rnd.random()*2}] if "kelp" in spr else []),
            position=[x,y,0],scale=[s,s,1]))
    return O(name,[{"type":"BackgroundLayer","speed":[-0.9,-speed],"depth":depth,"tint":tint}],kids)
far=[]; mid=[]
for i in range(14):
    y=-2-i*4.2
    far.append((rnd.choice(["environment/rock_far_a","environment/rock_far_b"]), rnd.choice([-1,1])*rnd.uniform(2.5,6), y-3, rnd.uniform(0.45,0.7)))
    far.append((rnd.choice(["environment/kelp_far_a","environment/kelp_far_b","environment/kelp_far_c"]), rnd.choice([-1,1])*rnd.uniform(1.5,5), y-4, rnd.uniform(0.5,0.8)))
for i in range(16):
    y=-4-i*6.5
    mid.append((rnd.choice(["environment/rock_mid_a","environment/rock_mid_b"]), rnd.choice([-1,1])*rnd.uniform(3.5,7), y, rnd.uniform(0.5,0.8)))
farLayer=layer("FarLayer",0.85,30,"#16384e",far,-8,"Distant")
midLayer=layer("MidLayer",0.6,20,"#0a1c2a",mid,-4,"Distant")
deco=[]
for i in range(26):
    y=-6-i*10.2+rnd.uniform(-2,2)
    side=-1 if i%2==0 else 1
    kind=rnd.choice(["seaweed","seaweed","polyp"])
    wallOffset=rnd.uniform(0.2,0.8)
    if kind=="seaweed":
        spr=f"environment/seaweed_{rnd.choice('abc')}"
        comps=[sr(spr,"SpriteLit","Scenery",2,"#3f8f6a"),{"type":"WigglingSprite","maxAngleZ":8,"durationZ":2.5+rnd.random()}]
    else:
        spr=f"environment/polyp_{rnd.choice('abc')}"
        comps=[sr(spr,"SpriteLit","Scenery",3,"#ff9fb4"),{"type":"CircleCollider2D","isTrigger":True,"radius":0.45,"offset":[0,0.6]},
               {"type":"PolypStopper"},{"type":"WigglingSprite","maxAngleZ":3,"durationZ":3}]
    rock=O("Rock",[sr(f"environment/rock_wall_{rnd.choice('ab')}","SpriteLit","Scenery",1,"#28485e")],scale=[1.0,0.6,1],
           rotation=0 if side<0 else 180)
    piece=O(spr.split('/')[-1],comps,position=[side*0.9,-0.2,0],rotation=-side*rnd.uniform(40,60))
    deco.append(O(f"Ledge{i:02d}",[{"type":"AnchorToScreenEdge","mode":"left" if side<0 else "right","offset":-wallOffset*side*-1}],
        [rock,piece]+([O("Glow",[light(1.8,0.6,True)],position=[side*0.9,0.4,0])] if kind=="polyp" else []),position=[side*4,y,0]))
scenery=O("Scenery",None,[farLayer,midLayer,O("Ledges",None,deco),
    O("SeaFloor",[sr("environment/sea_floor","SpriteLit","Scenery",60,"#2a3a4a")],position=[0,BOSS_Y-0.35,0],scale=[2.5,1.5,1])])

boss["children"][0]["children"][0]["tag"]="Boss"
scene={"objects":[camera,systems,ui,manager,surface,introPos,zunn,bubbles,progression,waveHolder,boss,scenery]}
with open(os.path.join(ASSETS,'scenes','Main.json'),'w') as f:
    f.write("// The game's scene, written by assets/scenes/source/scene.py (edit that, run it again); docs/LEVEL.md explains the level.\n")
    json.dump(scene,f,indent=1,ensure_ascii=False)
