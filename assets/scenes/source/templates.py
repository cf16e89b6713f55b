# Writes assets/templates/*.json: the pooled creatures, heads, legs, bubbles and bursts.
# Run: python3 assets/scenes/source/templates.py
import json, os
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'templates'))
def w(name, d):
    with open(f'{OUT}/{name}.json','w') as f: json.dump(d, f, indent=1)
def curve(*keys): return {"keys":[list(k) for k in keys]}
def sr(sprite, material="SpriteLit", layer="Playground", order=0, color=None):
    d={"type":"SpriteRenderer","sprite":sprite,"material":material,"sortingLayer":layer,"sortingOrder":order}
    if color: d["color"]=color
    return d
def light(rng, inten, high=False): return {"type":"LightTest","range":rng,"intensity":inten,"highEndOnly":high}
def ps(**kw):
    d={"type":"ParticleSystem","material":"Glow","sortingLayer":"Effects"}
    d.update(kw); return d
def shake(dur, hard, soft=0.0, speed=20.0):
    return {"duration":dur,"hardPower":[hard,hard,0],"hardOverTime":curve((0,1),(1,0)),
            "softPower":[soft,soft,0],"softSpeed":[speed,speed*0.8,0],"softOverTime":curve((0,1),(1,0))}
AIR="#cfefffe6"; POISON="#9be04ae6"

# --- Bubbles -----------------------------------------------------------------------------
def bubble(name, kind, big, air, radius, speed):
    size="big" if big else "small"
    glowCol = "#9fe8ff80" if kind=="air" else "#a0ff6080"
    w(name, {"name":name,"components":[
        {"type":"Rigidbody2D","gravityScale":0},
        {"type":"CircleCollider2D","isTrigger":True,"radius":radius},
        sr(f"bubbles/{kind}_{size}", "Sprites-Default", "Playground", 40),
        {"type":"Animator","controller":f"Bubble_{kind}_{size}"},
        {"type":"Bubble","isBig":big,"airValue":air,"spread":[0.35,0.15] if not big else [0.2,0.1],
         "startSpeed":speed,"surfaceHit":"BubbleSurface"}],
      "children":[{"name":"Glow","scale":1.2 if big else 0.7,"components":[
          sr("effects/glow","Glow","Playground",39,glowCol), light(2.2 if big else 1.2, 1.2 if big else 0.6, not big)]}]})
# Air: 20 s of air is 100 oxygen, so a small bubble is 4 s of breath, a big one 14 s.
bubble("Bubble","air",False,20,0.2,1.6)
bubble("BigBubble","air",True,70,0.38,1.1)
bubble("PoisonBubble","poison",False,-20,0.2,1.4)
bubble("BigPoisonBubble","poison",True,-45,0.4,1.0)
def burst(name, color, count, size):
    w(name, {"name":name,"components":[ps(looping=False,playOnAwake=False,duration=0.5,startLifetime=[0.3,0.6],
        startSpeed=[0.8,2.0],startSize=[size*0.5,size],startColor=color,shapeRadius=0.1,shapeAngle=180,
        colorOverLifetimeEnd="#ffffff00",sprite="effects/sparkle",maxParticles=40,
        emission={"enabled":True,"rateOverTime":0,"bursts":[{"time":0,"count":count}]})]})
burst("BubbleBurst","#d8f6ff",8,0.14)
burst("BigBubbleBurst","#d8f6ff",16,0.2)

# --- Frog ----------------------------------------------------------------------------------
w("Frog", {"name":"Frog","components":[
    {"type":"Rigidbody2D","gravityScale":0},
    {"type":"CircleCollider2D","isTrigger":True,"radius":0.3},
    sr("creatures/frog_panic_00","Frog","Playground",10),
    {"type":"Animator","controller":"Frog"},
    {"type":"Frog","maxOxygen":100,"startOxygen":50,"oxygenLoss":2.0,"ascendOxygen":85,"grabbedOxygenLoss":8,
     "minSpeed":0.6,"strokeSpeed":3.2,"strokeRandomness":0.6,"deceleration":2.2,"ascendSpeed":3.2,"targetingSpeed":0.6,
     "screenBorderThreshold":0.8,"screenBorderPush":1.5,"knockDeceleration":4,"zunnKnockbackMultiplier":1.4,
     "accuratePushThreshold":0.5,"invulnerableTime":1.0,"damageScale":0.6,"convertTime":2.5,"deathFloatAcc":0.6,
     "emission":curve((0,0),(0.3,1),(1,4)),"bubbleRedness":curve((0,1),(0.35,0.6),(1,0)),
     "mooseColor":"#8fae9a","frogColor":"#ffd27a","conversionLightFactor":curve((0,1),(1,0)),
     "baseMaterial":"Frog","convertMaterial":"FrogConvert",
     "trail":"Frog/Trail","ribbonTrail":"Frog/Ribbon","bubbles":"Frog/Bubbles",
     "s_damage":"FrogCroak","s_death":"FrogDeath","s_heal":"FrogHeal","s_healBig":"FrogHealBig",
     "s_poison":"FrogPoison","s_saved":"FrogSaved","s_bump":"FrogBump"}],
  "children":[
    {"name":"Trail","components":[ps(simulationSpace="World",startLifetime=[0.4,0.7],startSpeed=[0,0.1],startSize=[0.06,0.12],
        startColor="#ffe0a060",colorOverLifetimeEnd="#ffffff00",sprite="effects/trail_dot",maxParticles=60,
        emission={"enabled":True,"rateOverTime":20})]},
    {"name":"Ribbon","components":[{"type":"TrailRenderer","time":0.35,"startWidth":0.16,"endWidth":0,"startColor":"#ffd27a50",
        "endColor":"#ffd27a00","texture":"effects/ribbon","material":"Glow","sortingLayer":"Playground","sortingOrder":9}]},
    {"name":"Glow","components":[light(1.6,0.8)]},
    {"name":"Bubbles","position":[0,0.3,0],"components":[ps(simulationSpace="World",material="Sprites-Default",sortingLayer="Playground",
        startLifetime=[0.8,1.4],startSpeed=[0.5,1.0],startSize=[0.05,0.1],startColor="#cfefffb0",gravityModifier=-0.05,
        shapeAngle=20,sprite="bubbles/air_small",maxParticles=40,emission={"enabled":True,"rateOverTime":1})]}]})

# --- Jellies -------------------------------------------------------------------------------
def jelly(name, poison):
    p="poison_" if poison else ""
    base = "#f0a8d8" if not poison else "#b6e86a"
    glow = "#ff9ee0" if not poison else "#a8ff5a"
    j={"type":"Jelly","poison":poison,
       "headMaxOxygen":100,"explodeOxygen":70,"absorbRate":14,"absorbRateIncrease":10,"absorbEfficiency":0.8,
       "headOxygenLoss":5.0,"fastHeadOxygenLoss":8.0,"maxAbsorb":50,"maxScale":1.6,"jGrabOxygenLossRate":10,
       "mMinSpeed":0.5,"mMinSpeedDrowning":0.3,"mStrokeSpeed":3.6,"mSteerSpeed":2.0,"mDeceleration":0.6,"mBoostSpeed":2.6,
       "fMinSpeed":0.9,"fMinSpeedDrowning":0.6,"fStrokeSpeed":5.4,"fSteerSpeed":3.0,"fDeceleration":0.7,"fBoostSpeed":3.6,
       "mBounceStrength":4,"mDeadDeceleration":0.3,"mStrokeDelay":0.7,"poisonStunTime":1.0,"sinkSpeed":0.8,
       "dragYSpeed":1.1,"dragXSpeed":1.0,"jAcceleration":0.35,"jMinSpeed":0.4,"jMaxSpeed":1.6,"jMaxBounceSpeed":4,
       "jSizeSpeedFactor":0.3,"jBounceStrength":14,"jBounceRecovery":0.25,"jBounceSlowdown":5,"grabSlowdown":0.5,
       "pHealFrogRate":10,"pTargetOffset":0.5,"pLowMooseAttackFreq":4,"pZunnPriority":1.5,"pBubbleMaxFreq":3.5,"pBubbleMinFreq":1.5,
       "electrocuteLightIntensity":5,"explosionFadeLight":curve((0,1),(1,0)),
       "basicColor":base,"deadColor":"#5a5a70","headOffset":[0,0.35],"fastHeadOffset":[0,0.3],"grabOffset":[0,-0.35],
       "trailOpacity":0.06,"headlessTrailOpacity":0.1,"maxTrailOpacity":0.35,"explosionShake":shake(0.35,0.18,0.08),
       "headNormalColor":"#ffffff","headDrownColor":"#ff8a7a","headDeadColor":"#7a7a8a","maxTransparency":0.7,
       "lightSource":f"{name}/Light","trail":f"{name}/Trail","ribbonTrail":f"{name}/Ribbon","shockwave":f"{name}/Shockwave",
       "fastSparkle":f"{name}/FastSparkle","flashFx":f"{name}/FlashFx","internalBubbles":f"{name}/InternalBubbles",
       "s_explode":"JellyExplode","s_attachZunn":"JellyGrab","s_dragZunn":"JellyHum","s_attachFrog":"JellyGrabFrog",
       "s_bubble":"JellyGulp","s_poisonHeal":"JellyPoisonGulp","s_letGo":"JellyLetGo","s_boost":"MooseAbsorb",
       "s_death":"MooseDeath","s_dying":"MooseDying","s_poison":"MoosePoison","rtcp_Oxygen":"Oxygen",
       "pAllowBigPoisonBubbles":False,"jellyAvoidBubbles":poison,"avoidOffset":[0,0.5,0],"avoidDistance":2.0,"avoidPower":1.0,
       "jAvoidanceSlowdown":0.5,"targetBubbles":not poison}
    w(name, {"name":name,"components":[
        {"type":"Rigidbody2D","gravityScale":0},
        {"type":"CircleCollider2D","isTrigger":True,"radius":0.5,"offset":[0,0.3]},
        sr(f"creatures/{p}jelly_pulse_00","JellyBody","Playground",20,base),
        {"type":"Animator","controller":"PoisonJelly" if poison else "Jelly"},
        {"type":"DamageTrigger","knockback":6,"damage":25,"bounceDeadStuff":False,"deadBounce":0.2,"stunTime":0.6,"stunZunn":True},
        {"type":"TranslucentEffect","hollowCenter":[0,0.35],"hollowExtent":[0.4,0.22]},
        j],
      "children":[
        {"name":"Whirl","position":[0,0.3,0],"components":[sr("creatures/jelly_whirl","JellyGlow","Playground",19,glow+"60"),
            {"type":"rotationbooster","boost":1}]},
        {"name":"Light","position":[0,0.35,0],"components":[light(2.5,1.0)]},
        {"name":"Trail","position":[0,-0.3,0],"components":[ps(simulationSpace="World",startLifetime=[0.6,1.0],startSpeed=[0,0.1],
            startSize=[0.08,0.16],startColor=glow+"50",colorOverLifetimeEnd="#ffffff00",sprite="effects/trail_dot",maxParticles=80,
            emission={"enabled":True,"rateOverTime":14})]},
        {"name":"Ribbon","position":[0,-0.4,0],"components":[{"type":"TrailRenderer","time":0.6,"startWidth":0.3,"endWidth":0,
            "startColor":glow+"40","endColor":glow+"00","texture":"effects/ribbon","material":"Glow","sortingLayer":"Playground","sortingOrder":18}]},
        {"name":"Shockwave","position":[0,0.3,0],"components":[ps(looping=False,playOnAwake=False,duration=0.4,startLifetime=[0.4,0.5],
            startSpeed=[0,0],startSize=[2.5,2.5],startColor=glow+"a0",colorOverLifetimeEnd="#ffffff00",sizeOverLifetime=curve((0,0.2),(1,1.4)),
            sprite="effects/shockwave",maxParticles=2,emission={"enabled":True,"rateOverTime":0,"bursts":[{"time":0,"count":1}]})]},
        {"name":"FastSparkle","active":False,"components":[ps(simulationSpace="World",startLifetime=[0.3,0.6],startSpeed=[0.2,0.6],
            startSize=[0.06,0.12],startColor="#fff2b0",colorOverLifetimeEnd="#ffffff00",sprite="effects/sparkle",shapeRadius=0.4,
            emission={"enabled":False,"rateOverTime":18})]},
        {"name":"FlashFx","components":[sr("creatures/jelly_flash_00","Flash","Playground",21),
            {"type":"Animator","controller":"JellyFlash"}]},
        {"name":"InternalBubbles","position":[0,0.35,0]}]})
jelly("Jelly",False); jelly("PoisonJelly",True)

# --- Head ---------------------------------------------------------------------------------
w("Head", {"name":"Head","components":[
    {"type":"CircleCollider2D","isTrigger":True,"radius":0.3},
    sr("creatures/head_idle_00","JellyHead","Playground",25),
    {"type":"Animator","controller":"Head"},
    {"type":"Head","airbubbles":"Head/AirBubbles","emission":curve((0,0),(0.4,1),(1,3)),"warningOxygenLevel":0.4,
     "poisonWarningOxygenLevel":0.6,"settleDuration":0.8,"scale":1,"bubbleRedness":curve((0,1),(0.4,0.5),(1,0)),"bossColor":"#e8d8c0"}],
  "children":[{"name":"AirBubbles","position":[0,0.25,0],"components":[ps(simulationSpace="World",material="Sprites-Default",
      sortingLayer="Playground",startLifetime=[0.8,1.4],startSpeed=[0.5,1.0],startSize=[0.05,0.1],startColor="#cfefffb0",
      shapeAngle=20,sprite="bubbles/air_small",maxParticles=40,emission={"enabled":True,"rateOverTime":1})]}]})

# --- Leg ----------------------------------------------------------------------------------
w("JellyLeg", {"name":"JellyLeg","components":[
    {"type":"Rigidbody2D","gravityScale":0.08,"drag":0.5},
    {"type":"CircleCollider2D","isTrigger":True,"radius":0.15},
    sr("creatures/jelly_leg_00","SpriteLit","Playground",15),
    {"type":"Animator","controller":"JellyLeg"},
    {"type":"DamageTrigger","knockback":4,"damage":10,"stunTime":0.4,"stunZunn":True},
    {"type":"JellyLeg","bounceStrength":3,"electrocuteLightIntensity":5,"normalColor":"#f0a8d8","greenColor":"#9be04a",
     "polypColor":"#ff9fb4","speed":[2.0,1.5]}],
  "children":[{"name":"Light","components":[light(1.2,0.6,True)]}]})
