// The phone's input as the game takes it: pointer events (every finger, so two
// of them pinch; a mouse is a finger), the wheel as a pinch on desktop
// browsers, arrow keys tilting the phone as in the window, the accelerometer
// (devicemotion, in g), and the page's visibility as focus lost and regained.

const kStandardGravity = 9.80665;  // m/s² in one g
const kWheelNotchPixels = { 0: 100, 1: 3, 2: 1 };  // a notch in the wheel event's pixel, line and page modes
const kArrows = { ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down' };
const kNamedKeys = { ' ': 'space', Enter: 'return', Escape: 'escape', Backspace: 'backspace', Tab: 'tab' };

// The engine's name of a key, as the window names it: SDL's name in lower case.
function keyName(e) {
    if (kNamedKeys[e.key]) return kNamedKeys[e.key];
    return e.key.length === 1 ? e.key.toLowerCase() : e.key.toLowerCase().replace(/\s+/g, '');
}

export function connectInput(canvas, M, { onFirstGesture, onVisibility }) {
    const fingers = new Map();  // pointerId -> {id: the engine's finger, at: its last screen point}
    const arrowsHeld = new Set();

    // Screen pixels as the engine has them: origin bottom-left, y up.
    const screen = e => {
        const r = canvas.getBoundingClientRect();
        return [(e.clientX - r.left) * canvas.width / r.width, canvas.height - (e.clientY - r.top) * canvas.height / r.height];
    };
    const freeFinger = () => {
        const taken = new Set([...fingers.values()].map(f => f.id));
        let id = 0;
        while (taken.has(id)) id++;
        return id;
    };

    let gestured = false;
    const gesture = () => {
        if (gestured) return;
        gestured = true;
        onFirstGesture();
    };

    canvas.addEventListener('pointerdown', e => {
        e.preventDefault();
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        if (fingers.has(e.pointerId)) return;
        canvas.setPointerCapture(e.pointerId);
        const finger = { id: freeFinger(), at: screen(e) };
        fingers.set(e.pointerId, finger);
        M._rt_pointer(0, finger.id, ...finger.at);
    });
    canvas.addEventListener('pointermove', e => {
        const finger = fingers.get(e.pointerId);
        if (!finger) return;
        finger.at = screen(e);
        M._rt_pointer(1, finger.id, ...finger.at);
    });
    const lift = (pointerId, at) => {
        const finger = fingers.get(pointerId);
        if (!finger) return;
        fingers.delete(pointerId);
        M._rt_pointer(2, finger.id, ...(at || finger.at));
    };
    canvas.addEventListener('pointerup', e => { lift(e.pointerId, screen(e)); gesture(); });
    canvas.addEventListener('pointercancel', e => lift(e.pointerId));
    canvas.addEventListener('lostpointercapture', e => lift(e.pointerId));
    // No page zoom, scrolling or long-press menu over the game.
    for (const type of ['touchstart', 'touchmove', 'gesturestart', 'contextmenu'])
        canvas.addEventListener(type, e => e.preventDefault(), { passive: false });

    canvas.addEventListener('wheel', e => {
        e.preventDefault();
        const notches = -e.deltaY / (kWheelNotchPixels[e.deltaMode] || 100);
        if (notches) M._rt_wheel(...screen(e), notches);
    }, { passive: false });

    const arrow = (name, down) => {
        if (down === arrowsHeld.has(name)) return;
        if (down) arrowsHeld.add(name);
        else arrowsHeld.delete(name);
        M.ccall('rt_key', null, ['string', 'number'], [name, down ? 1 : 0]);
    };
    window.addEventListener('keydown', e => {
        gesture();
        if (kArrows[e.code]) {
            e.preventDefault();
            arrow(kArrows[e.code], true);
            return;
        }
        if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
        if (e.key === ' ') e.preventDefault();
        M.ccall('rt_key', null, ['string', 'number'], [keyName(e), 1]);
    });
    window.addEventListener('keyup', e => { if (kArrows[e.code]) arrow(kArrows[e.code], false); });
    // Keys let go while the page had no focus would stay held.
    window.addEventListener('blur', () => { for (const name of [...arrowsHeld]) arrow(name, false); });

    // The accelerometer's reading includes gravity pushing back: a phone lying
    // face up reads +1 g on z where the game, like the window, expects -1.
    const motion = e => {
        const a = e.accelerationIncludingGravity;
        if (!a || a.x === null || a.y === null || a.z === null) return;
        M._rt_tilt(-a.x / kStandardGravity, -a.y / kStandardGravity, -a.z / kStandardGravity);
    };
    let listening = false;
    const listenToMotion = () => {
        if (listening) return;
        listening = true;
        window.addEventListener('devicemotion', motion);
    };
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
        // Some browsers grant it at once; iOS asks the player, and only from a tap.
        const ask = fromTap => DeviceMotionEvent.requestPermission().then(answer => {
            if (answer === 'granted') listenToMotion();
            else if (fromTap) console.log('Motion sensors refused: the arrow keys still tilt');
            return answer === 'granted';
        }, error => {
            if (fromTap) console.log(`Motion sensors unavailable: ${error}`);
            return false;
        });
        ask(false).then(granted => {
            if (granted) return;
            canvas.addEventListener('pointerup', function onTap() {
                canvas.removeEventListener('pointerup', onTap);
                ask(true);
            });
        });
    } else if (typeof DeviceMotionEvent !== 'undefined') {
        listenToMotion();
    }

    document.addEventListener('visibilitychange', () => {
        const visible = document.visibilityState === 'visible';
        if (!visible) for (const pointerId of [...fingers.keys()]) lift(pointerId);
        M._rt_focus(visible ? 1 : 0);
        onVisibility(visible);
    });
}
