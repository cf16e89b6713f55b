# Writes assets/animators/*.json and the clips of their own in assets/animators/clips/.
# Run: python3 assets/scenes/source/animators.py
import json, os
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'animators'))
def w(name, d):
    with open(f'{OUT}/{name}.json','w') as f: json.dump(d, f, indent=1)
def cond(p, mode=None, th=None):
    c={"parameter":p}
    if mode: c["mode"]=mode
    if th is not None: c["threshold"]=th
    return c
def T(fr,to,conds=None,exit=None,dur=0.05,self_=None):
    t={"from":fr,"to":to}
    if conds: t["conditions"]=conds
    if exit is not None: t["exitTime"]=exit
    if dur: t["duration"]=dur
    if self_ is not None: t["canTransitionToSelf"]=self_
    return t

# Zunn
w('Zunn', {
 "parameters": {"StartGame":"trigger","Boost":"trigger","Damage":"trigger","Panic":"bool","InAir":"bool",
   "OnSurface":"bool","Converting":"bool","CompletedGame":"bool","Direction X":"float","Direction Y":"float"},
 "defaultState":"SitIdle",
 "states":[{"name":"SitIdle","clip":"zunn_sit"},{"name":"Dive","clip":"zunn_dive"},{"name":"Swim","clip":"zunn_swim"},
   {"name":"Boost","clip":"zunn_stroke"},{"name":"Float","clip":"zunn_float"},{"name":"Jump","clip":"zunn_jump"},
   {"name":"Panic","clip":"zunn_panic"},{"name":"Stunned","clip":"zunn_stunned"},{"name":"Grabbed","clip":"zunn_grabbed"}],
 "transitions":[
   T("SitIdle","Dive",[cond("StartGame")]),
   T("Dive","Boost",exit=1.0),
   T("Any","Grabbed",[cond("Converting")]),
   T("Any","Jump",[cond("InAir")]),
   T("Any","Float",[cond("CompletedGame"),cond("InAir","ifNot")]),
   T("Swim","Float",[cond("OnSurface")]),
   T("Boost","Float",[cond("OnSurface")]),
   T("Panic","Float",[cond("OnSurface")]),
   T("Jump","Float",[cond("InAir","ifNot"),cond("OnSurface")]),
   T("Jump","Swim",[cond("InAir","ifNot"),cond("OnSurface","ifNot")]),
   T("Float","Boost",[cond("Boost"),cond("OnSurface","ifNot"),cond("CompletedGame","ifNot")]),
   T("Float","Swim",[cond("OnSurface","ifNot"),cond("CompletedGame","ifNot")]),
   T("Grabbed","Swim",[cond("Converting","ifNot"),cond("Panic","ifNot")]),
   T("Grabbed","Panic",[cond("Converting","ifNot"),cond("Panic")]),
   T("Swim","Stunned",[cond("Damage")]),T("Boost","Stunned",[cond("Damage")]),T("Panic","Stunned",[cond("Damage")]),
   T("Stunned","Panic",[cond("Panic")],exit=1.0),
   T("Stunned","Swim",exit=1.0),
   T("Swim","Boost",[cond("Boost")]),T("Panic","Boost",[cond("Boost")]),
   T("Boost","Boost",[cond("Boost")]),
   T("Boost","Panic",[cond("Panic")],exit=1.0),
   T("Boost","Swim",exit=1.0),
   T("Swim","Panic",[cond("Panic")]),
   T("Panic","Swim",[cond("Panic","ifNot")]),
 ]})
# intro position: the lily-pad seat and the dive arc
w('ZunnIntro', {"states":[{"name":"Sit","clip":"zunn_intro_sit"},{"name":"Zunn Dive Pos","clip":"zunn_intro_dive"}],"defaultState":"Sit"})
json.dump({"frameRate":1,"loop":True,"curves":[{"path":"","property":"localPosition.y","keys":[[0,0.4],[1.5,0.35],[3,0.4]]},
   {"path":"DiveHint","property":"color.a","keys":[[0,0.75],[3,0.75]]}]},
          open(f'{OUT}/clips/zunn_intro_sit.json','w'),indent=1)
json.dump({"frameRate":1,"loop":False,"curves":[
   {"path":"","property":"localPosition.x","keys":[[0,0.6],[2.3,1.8]]},
   {"path":"","property":"localPosition.y","keys":[[0,0.4],[0.6,1.3],[1.2,1.0],[2.3,-1.5]]},
   # the tapping hint has done its job once the player pressed
   {"path":"DiveHint","property":"color.a","keys":[[0,0.75],[0.3,0]]}]},
   open(f'{OUT}/clips/zunn_intro_dive.json','w'),indent=1)

# Frog
w('Frog', {
 "parameters":{"Panic":"bool","OnSurface":"bool","Converting":"bool","Boost":"trigger","Ascend":"trigger","Damage":"trigger","Die":"trigger"},
 "defaultState":"Panic",
 "states":[{"name":"Panic","clip":"frog_panic"},{"name":"Stroke","clip":"frog_stroke"},{"name":"Ascend","clip":"frog_ascend"},
   {"name":"Surface","clip":"frog_surface"},{"name":"Damage","clip":"frog_damage"},{"name":"Captured","clip":"frog_captured"},
   {"name":"Dead","clip":"frog_dead"}],
 "transitions":[
   T("Any","Dead",[cond("Die")]),
   T("Any","Captured",[cond("Converting")]),
   T("Any","Surface",[cond("OnSurface")]),
   T("Captured","Ascend",[cond("Ascend")]),
   T("Captured","Panic",[cond("Converting","ifNot")]),
   T("Panic","Ascend",[cond("Ascend")]),T("Stroke","Ascend",[cond("Ascend")]),T("Damage","Ascend",[cond("Ascend")]),
   T("Panic","Damage",[cond("Damage")]),T("Stroke","Damage",[cond("Damage")]),T("Ascend","Damage",[cond("Damage")]),
   T("Damage","Ascend",[cond("Panic","ifNot")],exit=1.0),
   T("Damage","Panic",exit=1.0),
   T("Panic","Stroke",[cond("Boost")]),T("Stroke","Stroke",[cond("Boost")]),
   T("Stroke","Panic",exit=1.0),
   T("Surface","Panic",[cond("OnSurface","ifNot"),cond("Panic")]),
   T("Surface","Ascend",[cond("OnSurface","ifNot"),cond("Panic","ifNot")]),
   T("Dead","Panic",[cond("Panic")]),
 ]})
# surface frogs at the ending
w('SurfaceFrog', {"states":[{"name":"Surface","clip":"frog_surface"}]})

def jelly(prefix, name):
    p=prefix
    w(name, {
     "parameters":{"HasHead":"bool","Grabbing":"bool","Swimstroke":"trigger","Explode":"trigger","Die":"trigger","Revive":"trigger"},
     "defaultState":"Pulse",
     "states":[{"name":"Pulse","clip":p+"jelly_pulse"},{"name":"Grab","clip":p+"jelly_grab"},{"name":"Explode","clip":p+"jelly_explode"},
       {"name":"Glide","clip":p+"moose_glide"},{"name":"Stroke","clip":p+"moose_stroke"}],
     "transitions":[
       T("Any","Explode",[cond("Explode")],dur=0),
       T("Explode","Pulse",[cond("HasHead","ifNot")],exit=1.0),
       T("Explode","Glide",[cond("HasHead")],exit=1.0),
       T("Pulse","Glide",[cond("HasHead")],dur=0.1),
       T("Grab","Glide",[cond("HasHead")],dur=0.1),
       T("Glide","Pulse",[cond("HasHead","ifNot")],dur=0.1),
       T("Stroke","Pulse",[cond("HasHead","ifNot")],dur=0.1),
       T("Glide","Stroke",[cond("Swimstroke")]),
       T("Stroke","Stroke",[cond("Swimstroke")]),
       T("Stroke","Glide",exit=1.0,dur=0.1),
       T("Pulse","Grab",[cond("Grabbing")],dur=0.1),
       T("Grab","Pulse",[cond("Grabbing","ifNot")],dur=0.1),
     ]})
jelly('', 'Jelly'); jelly('poison_', 'PoisonJelly')

# Head
hp={"Poison":"bool","Boss":"bool","Side":"bool","Drowning":"bool","Fast":"bool","Die":"trigger","Revive":"trigger","Breathe":"trigger","Hint":"trigger","Convert":"trigger"}
st=[("Idle","head_idle"),("Drowning","head_drowning"),("Dead","head_dead"),("Revive","head_revive"),("Fast","head_fast"),
    ("Breathe","head_breathe"),("Hint","head_hint"),("Convert","head_convert"),
    ("PIdle","head_poison_idle"),("PDrowning","head_poison_drowning"),("PDead","head_poison_dead"),("PRevive","head_poison_revive"),
    ("SIdle","head_side_idle"),("SBreathe","head_side_breathe"),("SHint","head_side_hint"),("SDead","head_side_dead")]
tr=[]
# deaths first
tr+= [T("Any","SDead",[cond("Die"),cond("Side"),cond("Boss")],dur=0),
      T("Any","PDead",[cond("Die"),cond("Poison")],dur=0),
      T("Any","Dead",[cond("Die")],dur=0),
      T("Any","Convert",[cond("Convert")],dur=0)]
for d in ("Dead","SDead","Convert"):
    tr+=[T(d,"Revive",[cond("Revive"),cond("Poison","ifNot")]),T(d,"PRevive",[cond("Revive"),cond("Poison")])]
tr+=[T("PDead","PRevive",[cond("Revive")]),T("PDead","Revive",[cond("Revive"),cond("Poison","ifNot")])]
tr+=[T("Revive","Idle",exit=1.0),T("PRevive","PIdle",exit=1.0),T("Convert","Idle",exit=1.0),
     T("Breathe","Idle",exit=1.0),T("Hint","Idle",exit=1.0),T("SBreathe","SIdle",exit=1.0),T("SHint","SIdle",exit=1.0)]
# idle family routing
for s in ("Idle","Drowning","Fast","PIdle","PDrowning","SIdle"):
    tr+=[T(s,"SIdle",[cond("Boss"),cond("Side")]) if s!="SIdle" else None,
         T(s,"SBreathe",[cond("Breathe"),cond("Side")]),T(s,"SHint",[cond("Hint"),cond("Side")]),
         T(s,"Breathe",[cond("Breathe")]),T(s,"Hint",[cond("Hint")]),
         T(s,"PDrowning",[cond("Poison"),cond("Drowning")]) if s!="PDrowning" else None,
         T(s,"PIdle",[cond("Poison"),cond("Drowning","ifNot")]) if s!="PIdle" else None,
         T(s,"Drowning",[cond("Poison","ifNot"),cond("Drowning")]) if s!="Drowning" else None,
         T(s,"Fast",[cond("Poison","ifNot"),cond("Drowning","ifNot"),cond("Fast")]) if s!="Fast" else None,
         T(s,"Idle",[cond("Poison","ifNot"),cond("Drowning","ifNot"),cond("Fast","ifNot"),cond("Side","ifNot")]) if s!="Idle" else None]
tr=[t for t in tr if t]
# a side head leaves SIdle only when it stops being a side boss head
for t in tr:
    if t["from"]=="SIdle" and t["to"] in ("PDrowning","PIdle","Drowning","Fast","Idle"):
        t["conditions"].append(cond("Side","ifNot"))
w('Head', {"parameters":hp,"defaultState":"Idle","states":[{"name":n,"clip":c} for n,c in st],"transitions":tr})

# Legs
w('JellyLeg', {"states":[{"name":"Wriggle","clip":"jelly_leg"}]})
w('PoisonJellyLeg', {"states":[{"name":"Wriggle","clip":"jelly_leg_poison"}]})

# Bubbles: the burst clips end see-through, so a pooled bubble never comes back showing a burst frame
for kind,size in (("air","small"),("air","big"),("poison","small"),("poison","big")):
    json.dump({"frameRate":1,"loop":True,"frames":[f"bubbles/{kind}_{size}"],"curves":[{"path":"","property":"color.a","keys":[[0,1]]}]},open(f'{OUT}/clips/bubble_{kind}_{size}.json','w'),indent=1)
for kind in ("air","poison"):
    for ev,n,fps in (("burst",5,12),("implode",4,8)):
        L=n/fps
        json.dump({"frameRate":fps,"loop":False,"frames":[f"bubbles/{kind}_{ev}_{i:02d}" for i in range(n)],
          "curves":[{"path":"","property":"color.a","keys":[[0,1],[L-0.01,1],[L,0]]}]},
          open(f'{OUT}/clips/bubble_{kind}_{ev}.json','w'),indent=1)
for kind,size in (("air","small"),("air","big"),("poison","small"),("poison","big")):
    w(f'Bubble_{kind}_{size}', {"parameters":{"Explode":"trigger","Implode":"trigger"},"defaultState":"Idle",
      "states":[{"name":"Idle","clip":f"bubble_{kind}_{size}"},{"name":"Burst","clip":f"bubble_{kind}_burst"},{"name":"Implode","clip":f"bubble_{kind}_implode"}],
      "transitions":[T("Idle","Burst",[cond("Explode")],dur=0),T("Idle","Implode",[cond("Implode")],dur=0),
                     T("Burst","Idle",exit=1.0,dur=0),T("Implode","Idle",exit=1.0,dur=0)]})

# Boss arm
w('BossArm', {"parameters":{"Emerge":"trigger","Damage":"trigger","Revive":"trigger"},"defaultState":"Hidden",
  "states":[{"name":"Hidden","clip":"boss_arm_hidden"},{"name":"BossTentacle Emerge","clip":"boss_arm_emerge"},{"name":"Idle","clip":"boss_arm_idle"},
            {"name":"Damage","clip":"boss_arm_damage"},{"name":"Revive","clip":"boss_arm_revive"}],
  "transitions":[T("Hidden","BossTentacle Emerge",[cond("Emerge")]),T("BossTentacle Emerge","Idle",exit=1.0),
    T("Any","Damage",[cond("Damage")]),T("Damage","Idle",exit=1.0),T("Idle","Revive",[cond("Revive")]),T("Revive","Idle",exit=1.0)]})
json.dump({"frameRate":1,"loop":True,"frames":["boss/arm_emerge_00"]},
          open(f'{OUT}/clips/boss_arm_hidden.json','w'),indent=1)
w('JellyFlash', {"states":[{"name":"Flash","clip":"jelly_flash"}]})
w('BossBody', {"states":[{"name":"Alive","clip":"boss_body_idle"},{"name":"Death","clip":"boss_death"}],"defaultState":"Alive"})
json.dump({"frameRate":1,"loop":True,"frames":["boss/body"],"curves":[{"path":"","property":"color.a","keys":[[0,1]]}]},open(f'{OUT}/clips/boss_body_idle.json','w'),indent=1)
json.dump({"frameRate":1,"loop":False,"frames":["boss/body"],"curves":[
  {"path":"","property":"color.a","keys":[[0,1],[2.5,0]]},
  {"path":"LeftArm","property":"localScale.y","keys":[[0,1],[2,0.1]]},
  {"path":"RightArm","property":"localScale.y","keys":[[0,1],[2,0.1]]}]},open(f'{OUT}/clips/boss_death.json','w'),indent=1)
w('DiveHint', {"states":[{"name":"Tap","clip":"touch_hint"}]})
